// A static server for the browser bundle, for trying it locally and for the browser test.
//   node web/test/serve.mjs [dir] [port]     (defaults: build/web/dist, 8080)
// It listens on 127.0.0.1 only. Phones need https for the motion sensor (or, on Android,
// `adb reverse tcp:8080 tcp:8080` and http://localhost:8080 on the phone).
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
export const defaultRoot = path.resolve(here, '..', '..', 'build', 'web', 'dist');

const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  // Anything else makes streaming compilation refuse the module, and the loader falls
  // back to a slower path with a console warning.
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.pdf': 'application/pdf',
  '.ogg': 'audio/ogg',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

// What static hosts send compressed when the browser accepts it; images and sound are
// compressed already. The printable cards' PDFs still shrink by a third.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.css', '.svg', '.pdf']);

// Serves `dir` on `host`:`port` (0 picks a free port), gzip-compressed as hosts send it, so
// that what the browser counts is what a player downloads. Resolves to the listening server.
// `serve(pathname, body)`, where given, sees every file before it is sent and answers the
// bytes to send in its place (a test's tampered deploy, or its count of requests).
// `sent(pathname, bytes, atMs)`, where given, hears of every file once it has gone out: the
// body's bytes as sent (compressed or not) and the time (Date.now()) it was sent by.
export function startServer(dir, { port = 0, host = '127.0.0.1', serve = (pathname, body) => body, sent = null } = {}) {
  const root = path.resolve(dir);
  // file -> { mtimeMs, size, gzip }: the bundle's large files are compressed once per build.
  const compressed = new Map();
  const gzipOf = async (file, body) => {
    const stat = await fs.stat(file);
    const hit = compressed.get(file);
    if (hit && hit.mtimeMs === stat.mtimeMs && hit.size === body.length) return hit.gzip;
    const gzip = zlib.gzipSync(body, { level: 9 });
    compressed.set(file, { mtimeMs: stat.mtimeMs, size: body.length, gzip });
    return gzip;
  };
  const server = http.createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let file;
    let url;
    try {
      url = new URL(req.url, 'http://localhost');
      let rel = decodeURIComponent(url.pathname);
      if (rel.includes('\0')) throw new Error('NUL in path');
      if (rel.endsWith('/')) rel += 'index.html';
      file = path.resolve(root, '.' + rel);
    } catch {
      res.writeHead(400).end();
      return;
    }
    // Refuse anything that resolves outside the served folder (../, encoded or not).
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    // A folder asked for without its trailing slash moves there, query and all, as static
    // hosts do: the game's links name the pages so ("/open?id=...").
    if (!req.url.split('?')[0].endsWith('/') && (await fs.stat(file).catch(() => null))?.isDirectory()) {
      res.writeHead(301, { Location: url.pathname + '/' + url.search }).end();
      return;
    }
    try {
      const original = await fs.readFile(file);
      let body = serve(url.pathname, original);
      const extension = path.extname(file).toLowerCase();
      const headers = {
        'Content-Type': mimeTypes[extension] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
        Vary: 'Accept-Encoding',
      };
      if (compressible.has(extension) && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
        body = body === original ? await gzipOf(file, body) : zlib.gzipSync(body, { level: 9 });
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      if (sent && req.method === 'GET') res.once('finish', () => sent(url.pathname, body.length, Date.now()));
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const dir = process.argv[2] ? path.resolve(process.argv[2]) : defaultRoot;
  const port = process.argv[3] ? Number(process.argv[3]) : 8080;
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve: not a port: ${process.argv[3]}`);
    process.exit(2);
  }
  try {
    await fs.access(path.join(dir, 'index.html'));
  } catch {
    console.error(`serve: ${dir} has no index.html; build it with scripts/build-web.sh`);
    process.exit(1);
  }
  const server = await startServer(dir, { port });
  console.log(`serving ${dir} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
