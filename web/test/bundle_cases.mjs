// Browser cases for the bundle as a download: what a first visit transfers before the
// game's first frame and for the whole offline set (counted as the server sends it, against
// the empty program's floor), every file the game asks for kept offline, and a file that
// does not arrive: the page names it, and the offline copy stays the last complete build.
//   registerBundleCases(test, { root, openGame, startPlaying, newPhoneContext, assert, show })
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { startServer } from './serve.mjs';

// The bundle served as it is, except that `damage.file` (an address such as "/tovenra.data")
// is missing (404) or cut short (its full length announced, half sent, the connection
// closed), and `damage.worker` replaces sw.js with a newer build's that lists the same files.
async function startDamagingServer(root) {
  const whole = await startServer(root);
  const wholeUrl = `http://127.0.0.1:${whole.address().port}`;
  const state = { damage: null };
  const server = http.createServer(async (req, res) => {
    const address = new URL(req.url, 'http://localhost').pathname;
    const damage = state.damage;
    if (damage && address === damage.file && damage.how === 'missing') {
      res.writeHead(404).end();
      return;
    }
    if (damage && address === damage.file && damage.how === 'truncated') {
      const body = await fs.readFile(path.join(root, address));
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length, 'Cache-Control': 'no-store' });
      res.write(body.subarray(0, body.length >> 1), () => res.destroy());
      return;
    }
    const upstream = await fetch(wholeUrl + req.url, { headers: { 'accept-encoding': 'identity' }, redirect: 'manual' });
    let body = Buffer.from(await upstream.arrayBuffer());
    if (damage?.worker && address === '/sw.js') body = Buffer.from(body.toString().replace(/const cVersion = '[^']*'/, "const cVersion = 'next'"));
    const headers = Object.fromEntries([...upstream.headers].filter(([name]) => !['content-length', 'content-encoding', 'transfer-encoding', 'connection'].includes(name)));
    res.writeHead(upstream.status, { ...headers, 'Content-Length': body.length });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    damage: (damage) => { state.damage = damage; },
    close: () => { server.close(); whole.close(); },
  };
}

export function registerBundleCases(test, helpers) {
  const { root, openGame, startPlaying, newPhoneContext, assert, show } = helpers;

  // What the server sent, worker's downloads included, counted as it went out.
  test('a first visit: its bytes before the first frame and for the offline set, and every file it asks for is kept offline', async ({ browser, note }) => {
    const sent = [];
    const server = await startServer(root, { sent: (pathname, bytes, atMs) => sent.push({ pathname, bytes, atMs }) });
    const game = await openGame(browser, `http://127.0.0.1:${server.address().port}`);
    try {
      const page = game.page;
      await game.waitFor('the first drawn frame', () => performance.getEntriesByName('tovenra-first-frame').length > 0);
      const firstFrameAtMs = await page.evaluate(() => performance.timeOrigin + performance.getEntriesByName('tovenra-first-frame')[0].startTime);
      await startPlaying(game);
      await game.frames(5);
      await game.keptWhole();
      const visit = await page.evaluate(() => {
        const firstFrame = performance.getEntriesByName('tovenra-first-frame')[0].startTime;
        const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
          .filter((e) => new URL(e.name).origin === location.origin);
        return {
          // The page's own requests: the worker's downloads are not among them.
          pageFiles: entries.filter((e) => e.responseEnd <= firstFrame && e.transferSize > 0).map((e) => new URL(e.name).pathname),
          asked: [...new Set(entries.map((e) => new URL(e.name).pathname))],
        };
      });
      const development = visit.asked.filter((address) => address.includes('tovenra-dev'));
      assert(development.length === 0, 'a player\'s visit downloaded the development files: ' + show(development));
      const twice = visit.pageFiles.filter((file, i, all) => all.indexOf(file) !== i);
      assert(twice.length === 0, 'the page downloaded twice before the first frame: ' + show(twice));

      const total = (list) => list.reduce((sum, s) => sum + s.bytes, 0);
      const beforeFrame = sent.filter((s) => s.atMs <= firstFrameAtMs);
      const floorDir = path.join(root, '..', 'floor');
      let floor = 0;
      for (const file of ['tovenra_floor.js', 'tovenra_floor.wasm']) {
        floor += zlib.gzipSync(await fs.readFile(path.join(floorDir, file)).catch(() => Buffer.alloc(0)), { level: 9 }).length;
      }
      const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
      const ofFloor = (bytes) => (floor > 40 ? `, ${(bytes / floor).toFixed(1)}x the empty program's ${kb(floor)} gzip` : ' (no floor program built)');
      note(`a first visit transferred ${kb(total(beforeFrame))} before its first frame${ofFloor(total(beforeFrame))}: ` +
           beforeFrame.map((s) => `${s.pathname} ${s.bytes}`).join(', '));
      note(`and ${kb(total(sent))} once the worker had kept the whole offline set${ofFloor(total(sent))}: ` +
           sent.filter((s) => s.atMs > firstFrameAtMs).map((s) => `${s.pathname} ${s.bytes}`).join(', '));
      assert(total(beforeFrame) <= 900 * 1000, `${kb(total(beforeFrame))} before the first frame, more than 900 KB`);
      assert(total(sent) <= 1200 * 1000, `${kb(total(sent))} for the offline set, more than 1200 KB`);

      // The worker keeps a page by its folder's address.
      const missing = await page.evaluate(async (asked) => {
        const out = [];
        for (const address of asked) {
          const folder = address.endsWith('/index.html') ? address.slice(0, -'index.html'.length) : null;
          const kept = (await caches.match(address, { ignoreSearch: true })) || (folder && (await caches.match(folder, { ignoreSearch: true })));
          if (!kept) out.push(address);
        }
        return out;
      }, visit.asked);
      assert(missing.length === 0, 'asked for but not kept offline: ' + show(missing) + ' of ' + show(visit.asked));
      game.checkNoProblems();
    } finally {
      await game.close();
      server.close();
    }
  });

  test('a development scene gets its files from their own package', async ({ browser, url }) => {
    const game = await openGame(browser, url, { path: '/index.html?scene=Cubes', viewport: { width: 180, height: 320 } });
    try {
      await game.frames(5);
      const dump = await game.dump();
      assert(dump.scene === 'Cubes', 'scene: ' + show(dump.scene));
      const asked = await game.page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
      assert(asked.includes('/tovenra-dev.data'), 'the development package was not asked for: ' + show(asked));
      // A texture the scene names and the file system lacks is logged as an error.
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  });

  // The overlay's text once the page has given up on a file.
  const failure = (page) => page.waitForFunction(() => {
    const text = document.getElementById('overlay-text')?.textContent ?? '';
    return /did not download whole|読み込めませんでした/.test(text) ? text : null;
  }, null, { timeout: 120000 }).then((handle) => handle.jsonValue());

  test('a game file missing from the server or cut short: the page names it', async ({ browser }) => {
    const server = await startDamagingServer(root);
    try {
      for (const [file, how] of [['/tovenra.data', 'missing'], ['/tovenra.data', 'truncated'], ['/tovenra.js', 'missing']]) {
        server.damage({ file, how });
        const context = await newPhoneContext(browser);
        try {
          const page = await context.newPage();
          await page.goto(server.url + '/');
          const text = await failure(page);
          assert(text.includes(file.slice(1)), `${file} ${how}: the page says ${show(text)}`);
        } finally {
          await context.close();
        }
      }
    } finally {
      server.close();
    }
  });

  test('a newer build cut short in download: the offline copy stays the last complete one', async ({ browser }) => {
    const server = await startDamagingServer(root);
    const context = await newPhoneContext(browser);
    try {
      const page = await context.newPage();
      await page.goto(server.url + '/');
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const before = await page.evaluate(() => caches.keys());
      server.damage({ file: '/tovenra.data', how: 'truncated', worker: true });
      // The newer worker installs, and must fail on the cut-short file.
      const update = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const found = new Promise((resolve) => registration.addEventListener('updatefound', () => resolve(registration.installing), { once: true }));
        try {
          await registration.update();
        } catch (e) {
          return 'update refused: ' + e.message;
        }
        const worker = await found;
        const settled = () => worker.state !== 'installing';
        if (!settled()) await new Promise((resolve) => worker.addEventListener('statechange', () => settled() && resolve()));
        return worker.state;
      });
      assert(update === 'redundant', 'the newer build: ' + update);
      const after = await page.evaluate(() => caches.keys());
      assert(show(after) === show(before), `caches ${show(before)} became ${show(after)}`);
      server.damage(null);
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.tovenra && window.tovenra.dump() !== null, null, { timeout: 120000 });
      await context.setOffline(false);
    } finally {
      await context.close();
      server.close();
    }
  });
}
