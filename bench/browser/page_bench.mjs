// The browser bundle's speed as a phone-sized headless Chromium sees it: the time from
// navigation to the first frame the game has drawn (a first visit; a return visit served by
// the service worker, reloaded over the running game while the worker still keeps the rest
// of the version; and a later visit, from a blank tab once the worker has kept all of it, as
// a player coming back finds it), and the frame times of scenes: the work of one game frame
// (update and draw) and the gap between frames. Software WebGL here, so figures compare
// builds on this machine, not phones. Given several bundles (an old and a new build), it
// alternates them load by load in one run, so that both see the same load on the machine.
//   node bench/browser/page_bench.mjs [dir...] [--scenes Title,CardPreview,MainGame|none] [--seconds 5] [--loads 5]
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from '../../web/test/node_modules/playwright-core/index.mjs';
import { defaultRoot, startServer } from '../../web/test/serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args.splice(i, 2)[1] : fallback;
};
const sceneList = option('--scenes', 'Title,CardPreview,MainGame');
const scenes = sceneList === 'none' ? [] : sceneList.split(',');
const seconds = Number(option('--seconds', '5'));
const loads = Number(option('--loads', '5'));
const roots = args.length ? args.map((dir) => path.resolve(dir)) : [defaultRoot];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const ms = (value) => `${value.toFixed(1)} ms`;

const servers = await Promise.all(roots.map((root) => startServer(root)));
const urls = servers.map((server) => `http://127.0.0.1:${server.address().port}`);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium', args: ['--enable-unsafe-swiftshader', '--no-first-run'] });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The page tells of its first frame through a binding as it draws it. Polling for the mark
// instead would put the driver's helper script into the page while it loads: some 16 ms of
// its main thread, counted as the game's.
async function watchFirstFrames(context) {
  const watch = { report: null };
  await context.exposeBinding('tovenraBenchFirstFrame', (source, at) => watch.report?.(at));
  await context.addInitScript(() => window.addEventListener('tovenra-first-frame', () => {
    window.tovenraBenchFirstFrame(performance.getEntriesByName('tovenra-first-frame')[0].startTime);
  }, { once: true }));
  return watch;
}

// Null when no frame came: a scene the build does not have stops the game before its first.
async function firstFrameMs(page, watch, address, timeout = 60000) {
  let timer;
  const frame = new Promise((resolve) => {
    watch.report = resolve;
    timer = setTimeout(() => resolve(null), timeout);
  });
  await page.goto(address);
  const at = await frame;
  clearTimeout(timer);
  watch.report = null;
  return at;
}

console.log(`page bench: chromium ${browser.version()}, ${phone.viewport.width}x${phone.viewport.height} at ${phone.deviceScaleFactor}x`);
// The files the bundle's worker keeps: its lists hold one file a line.
const versionFileCounts = roots.map((root) => (fs.readFileSync(path.join(root, 'sw.js'), 'utf8').match(/^ {2}\["/gm) ?? []).length);
// Polled from here: waitForFunction takes an async predicate's promise for a truthy value.
async function keptWhole(page, count) {
  for (const until = Date.now() + 60000; Date.now() < until; await page.waitForTimeout(100)) {
    const kept = await page.evaluate(async (n) => {
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length === n;
    }, count);
    if (kept) return;
  }
  throw new Error(`the worker did not keep all ${count} files of the version within 60 s`);
}

const cold = roots.map(() => []);
const warm = roots.map(() => []);
const later = roots.map(() => []);
for (let i = 0; i < loads; i++) {
  for (let b = 0; b < roots.length; b++) {
    const context = await browser.newContext(phone);
    const watch = await watchFirstFrames(context);
    const page = await context.newPage();
    cold[b].push(await firstFrameMs(page, watch, urls[b] + '/'));
    await page.evaluate(() => navigator.serviceWorker.ready);
    warm[b].push(await firstFrameMs(page, watch, urls[b] + '/'));
    await keptWhole(page, versionFileCounts[b]);
    await page.goto('about:blank');
    later[b].push(await firstFrameMs(page, watch, urls[b] + '/'));
    await context.close();
  }
}
const figures = (values) => `median ${ms(median(values))} (of ${values.length}: ${values.map((v) => (v === null ? "none" : v.toFixed(0))).join(', ')})`;
roots.forEach((root, b) => {
  console.log(`${root}:`);
  console.log(`  navigation to first frame, first visit:  ${figures(cold[b])}`);
  console.log(`  navigation to first frame, return visit: ${figures(warm[b])}`);
  console.log(`  navigation to first frame, later visit:  ${figures(later[b])}`);
});

for (const [b, root] of roots.entries()) for (const scene of scenes) {
  const url = urls[b];
  const context = await browser.newContext(phone);
  const watch = await watchFirstFrames(context);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  if ((await firstFrameMs(page, watch, `${url}/?scene=${scene}`, 15000)) === null) {
    console.log(`${path.basename(root)} ${scene}: did not start (${errors[0] ?? 'no frame within 15 s'})`);
    await context.close();
    continue;
  }
  await page.waitForTimeout(1000);  // past loading and the first shader compiles
  const sample = await page.evaluate((duration) => new Promise((resolve) => {
    const work = [];
    const gaps = [];
    let lastFrame = window.tovenra.framesRun();
    let lastAt = performance.now();
    const end = lastAt + duration;
    const tick = (now) => {
      const frame = window.tovenra.framesRun();
      if (frame !== lastFrame) {
        work.push(window.tovenra.lastFrameWorkMs());
        gaps.push(now - lastAt);
        lastFrame = frame;
        lastAt = now;
      }
      if (now < end) requestAnimationFrame(tick);
      else resolve({ work, gaps });
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const { work, gaps } = sample;
  console.log(`${path.basename(root)} ${scene}: ${work.length} frames in ${seconds} s; frame work median ${ms(median(work))}, 95th ${ms(percentile(work, 0.95))}, max ${ms(Math.max(...work))}; ` +
              `between frames median ${ms(median(gaps))}, 95th ${ms(percentile(gaps, 0.95))}`);
  await context.close();
}
await browser.close();
for (const server of servers) server.close();
