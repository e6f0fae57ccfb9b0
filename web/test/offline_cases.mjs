// Browser cases for the offline cache against hosts of their own: a first visit to a host
// that lets the browser cache nothing downloads each large file once, the worker keeps only
// this build's copies of what the page hands it, and a deploy whose
// files do not match its own list of digests is never kept as a version (the one before
// stays and plays offline, and the page says what went wrong).
//   registerOfflineCases(test, { openGame, assert, show, root, startServer })
import fs from 'node:fs/promises';
import path from 'node:path';

const cLargeBytes = 64 * 1024;

export function registerOfflineCases(test, helpers) {
  const { openGame, assert, show, root, startServer } = helpers;

  // Serves the bundle through `serve(pathname, body)` to `run(url)`, closing it after.
  async function withHost(serve, run) {
    const server = await startServer(root, { serve });
    try {
      await run(`http://127.0.0.1:${server.address().port}`);
    } finally {
      server.close();
    }
  }

  // The bundle's files of at least cLargeBytes, as addresses.
  async function largeFiles() {
    const found = [];
    for (const entry of await fs.readdir(root, { recursive: true, withFileTypes: true })) {
      if (!entry.isFile()) continue;
      const file = path.join(entry.parentPath ?? entry.path, entry.name);
      if ((await fs.stat(file)).size >= cLargeBytes) found.push('/' + path.relative(root, file).split(path.sep).join('/'));
    }
    return found;
  }

  const cacheContents = (page) => page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) out[name] = (await (await caches.open(name)).keys()).length;
    return out;
  });

  test('a first visit to a host that caches nothing downloads each large file once', async ({ browser }) => {
    const requests = new Map();
    const count = (pathname, body) => {
      requests.set(pathname, (requests.get(pathname) ?? 0) + 1);
      return body;
    };
    await withHost(count, async (url) => {
      const game = await openGame(browser, url);
      try {
        await game.waitFor('the service worker to take the page over', () => navigator.serviceWorker.controller !== null);
        await game.frames(2);
        // The printable cards are among them, kept after the first frame.
        await game.keptWhole();
        const large = await largeFiles();
        assert(large.includes('/tovenra.wasm') && large.includes('/tovenra.data'), 'large files: ' + show(large));
        const counted = Object.fromEntries(large.map((file) => [file, requests.get(file) ?? 0]));
        assert(Object.values(counted).every((n) => n === 1), 'requests per large file: ' + show(counted));
        game.checkNoProblems();
      } finally {
        await game.close();
      }
    });
  });

  // A first visit hands the game's files it downloaded to the installing worker, which keeps
  // only this build's: here the page's own download of the loader is another build's (as a
  // deploy seen half updated may send), so its policy refuses to run that text, the loader
  // runs from its address, and the worker downloads the build's own copy rather than keep
  // what it was handed.
  test('a first visit handed another build\'s loader: it still starts, and the worker keeps its own', async ({ browser }) => {
    const requests = new Map();
    const serve = (pathname, body) => {
      const n = (requests.get(pathname) ?? 0) + 1;
      requests.set(pathname, n);
      return pathname === '/tovenra.js' && n === 1 ? Buffer.concat([body, Buffer.from('\n')]) : body;
    };
    await withHost(serve, async (url) => {
      const game = await openGame(browser, url);
      try {
        await game.waitFor('the service worker to take the page over', () => navigator.serviceWorker.controller !== null);
        await game.keptWhole();
        const kept = await game.page.evaluate(async () => (await (await caches.match('tovenra.js')).arrayBuffer()).byteLength);
        const own = (await fs.stat(path.join(root, 'tovenra.js'))).size;
        assert(kept === own, `the worker kept a loader of ${kept} bytes, the build's has ${own}`);
        const counted = Object.fromEntries(['/tovenra.js', '/tovenra.wasm', '/tovenra.data'].map((file) => [file, requests.get(file) ?? 0]));
        assert(counted['/tovenra.js'] >= 2 && counted['/tovenra.wasm'] === 1 && counted['/tovenra.data'] === 1, 'requests: ' + show(counted));

        await game.context.setOffline(true);
        await game.page.reload();
        await game.waitFor('the game to start offline', () => window.tovenra && window.tovenra.dump() !== null);
        await game.context.setOffline(false);
      } finally {
        await game.close();
      }
    });
  });

  test('a later file: kept as it is asked for, refused and reported when it is not this version\'s', async ({ browser }) => {
    const requests = new Map();
    const serve = (pathname, body) => {
      requests.set(pathname, (requests.get(pathname) ?? 0) + 1);
      return pathname === '/cards/tovenra-cards-letter.pdf' ? Buffer.concat([body, Buffer.from('\n')]) : body;
    };
    await withHost(serve, async (url) => {
      const game = await openGame(browser, url);
      try {
        const page = game.page;
        await game.waitFor('the service worker to take the page over', () => navigator.serviceWorker.controller !== null);
        // Asked for by the page, at once: from the network, and kept.
        const rules = await page.evaluate(async () => (await fetch('blogs/rules/tovenra-en')).status);
        assert(rules === 200, 'the rules page: ' + rules);
        const status = await game.waitFor('the page to say the file was not kept',
          () => /offline play/.test(document.getElementById('status').textContent) && document.getElementById('status').textContent);
        assert(status.includes('tovenra-cards-letter.pdf'), 'the notice names no file: ' + show(status));
        const kept = await game.waitFor('the other later files to be kept', async () => {
          const cache = await caches.open((await caches.keys())[0]);
          const has = async (address) => Boolean(await cache.match(address));
          return (await has('cards/tovenra-cards-a4.pdf')) && (await has('pages/privacy-policy/')) &&
            { rules: await has('blogs/rules/tovenra-en/'), letter: await has('cards/tovenra-cards-letter.pdf') };
        }, null, { polling: 200 });
        assert(kept.rules && !kept.letter, 'kept: ' + show(kept));
        assert(requests.get('/blogs/rules/tovenra-en/') === 1, 'rules page requests: ' + requests.get('/blogs/rules/tovenra-en/'));
        game.checkNoProblems();

        await game.context.setOffline(true);
        await page.reload();
        await game.waitFor('the game to start offline', () => window.tovenra && window.tovenra.dump() !== null);
        await game.context.setOffline(false);
      } finally {
        await game.close();
      }
    });
  });

  test('a deploy that does not match its digests is not cached; the version before stays and plays offline', async ({ browser }) => {
    // The next deploy as a host might show it half updated: a worker of another version
    // whose list no longer fits one of the files.
    let deployed = false;
    const serve = (pathname, body) => {
      if (!deployed) return body;
      if (pathname === '/sw.js') return Buffer.from(String(body).replace(/const cVersion = '([^']*)'/, "const cVersion = '$1-next'"));
      if (pathname === '/manifest.webmanifest') return Buffer.concat([body, Buffer.from('\n')]);
      return body;
    };
    await withHost(serve, async (url) => {
      const game = await openGame(browser, url);
      try {
        const page = game.page;
        await game.waitFor('the service worker to take the page over', () => navigator.serviceWorker.controller !== null);
        // The rest of the version is kept after the first frame; compare with all of it.
        await game.keptWhole();
        const before = await cacheContents(page);
        assert(Object.keys(before).length === 1, 'caches after the first visit: ' + show(before));

        deployed = true;
        await page.reload();
        await game.waitFor('the game to start again', () => window.tovenra && window.tovenra.dump() !== null);
        const status = await game.waitFor('the page to say the version was not kept',
          () => /offline play/.test(document.getElementById('status').textContent) && document.getElementById('status').textContent);
        assert(status.includes('manifest.webmanifest'), 'the notice names no file: ' + show(status));
        const after = await cacheContents(page);
        assert(show(after) === show(before), `caches: ${show(after)}, before the deploy ${show(before)}`);

        await game.context.setOffline(true);
        await page.reload();
        await game.waitFor('the game to start offline', () => window.tovenra && window.tovenra.dump() !== null);
        await game.context.setOffline(false);
        game.checkNoProblems();
      } finally {
        await game.close();
      }
    });
  });
}
