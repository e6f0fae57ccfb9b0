// Where the time to the browser's first drawn frame goes: a CPU profile of the page's main
// thread (the Profiler domain) from navigation to the first frame, in a phone-sized headless
// Chromium, for a first visit and a return visit. Prints when each game file arrived, the
// main thread's busy time by category, and its heaviest functions by self time. Wasm
// functions are named when the build kept a name section (link with --profiling-funcs).
// --callees NAME splits the time of the outermost function whose name contains NAME by the
// functions it calls, and lists the heaviest functions by self time inside it.
//   node bench/browser/startup_profile.mjs [dir] [--top 25] [--loads 3] [--callees NAME]
import path from 'node:path';
import { chromium } from '../../web/test/node_modules/playwright-core/index.mjs';
import { defaultRoot, startServer } from '../../web/test/serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args.splice(i, 2)[1] : fallback;
};
const top = Number(option('--top', '25'));
const loads = Number(option('--loads', '3'));
const calleesOf = option('--callees', null);
const root = args[0] ? path.resolve(args[0]) : defaultRoot;

const server = await startServer(root);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium', args: ['--enable-unsafe-swiftshader', '--no-first-run'] });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// A node's category, from its function and script: what a reader would look for first.
function categoryOf(frame) {
  const name = frame.functionName;
  const script = frame.url;
  if (name === '(idle)' || name === '(program)' || name === '(garbage collector)') return name;
  if (/stbi|zlib|png|inflate|huffman/i.test(name)) return 'wasm: image decode';
  if (/vorbis|Audio|Sound|Clip/.test(name) || /^_?alc?[A-Z]/.test(name)) return 'audio';
  if (/^(gl[A-Z]|_gl|emscriptenWebGL|webgl)/.test(name) || /GLctx/.test(name)) return 'GL calls';
  if (/nlohmann|json|Scene|Template|Instantiate|Field/i.test(name)) return 'wasm: scene and template loading';
  if (/Shader|Program/.test(name)) return 'shader compilation';
  if (script.endsWith('.wasm') || /wasm-function|^\$/.test(name)) return 'wasm: other';
  if (/tovenra\.js$/.test(script)) return 'tovenra.js (loader, file system, glue)';
  if (script === '') return `native: ${name || '(anonymous)'}`;
  return `page scripts (${path.basename(new URL(script, url).pathname)})`;
}

// A function of the game's own code; the glue between wasm and JavaScript (js-to-wasm,
// wasm-to-js) stands between its calls and is looked through.
const isWasm = (node) => node.callFrame.url.endsWith('.wasm') && !/^(js-to-wasm|wasm-to-js)/.test(node.callFrame.functionName);

async function profileLoad(page, session) {
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 200 });
  await session.send('Profiler.start');
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('tovenra-first-frame').length > 0, null, { timeout: 120000 });
  // The profile's clock is not the page's: the page's clock, read on either side of the
  // stop, places the profile's end on it (to within half the time between the readings).
  const beforeStop = await page.evaluate(() => performance.now());
  const { profile } = await session.send('Profiler.stop');
  const afterStop = await page.evaluate(() => performance.now());
  const timing = await page.evaluate(() => ({
    firstFrame: performance.getEntriesByName('tovenra-first-frame')[0].startTime,
    files: performance.getEntriesByType('resource')
      .map((e) => ({ name: e.name.split('/').pop(), start: e.startTime, end: e.responseEnd })),
  }));
  // Self time per node, counted only up to the first frame (samples' times are in µs).
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  let at = profile.startTime;
  const end = profile.endTime - ((beforeStop + afterStop) / 2 - timing.firstFrame) * 1000;
  profile.samples.forEach((id, i) => {
    at += profile.timeDeltas[i];
    if (at > end) return;
    const delta = profile.timeDeltas[i + 1] ?? 0;
    self.set(id, (self.get(id) ?? 0) + delta);
  });
  const parentOf = new Map();
  for (const n of profile.nodes) for (const child of n.children ?? []) parentOf.set(child, n);
  const categories = new Map();
  const functions = new Map();
  const inclusive = new Map();  // wasm functions' total time, callees included
  const callees = new Map();
  const selfWithin = new Map();
  for (const [id, us] of self) {
    const frame = byId.get(id).callFrame;
    if (calleesOf) {
      let child = null;
      let outermost = null;
      for (let node = byId.get(id); node; node = parentOf.get(node.id)) {
        if (!isWasm(node)) continue;
        if (node.callFrame.functionName.includes(calleesOf)) outermost = child ? child.callFrame.functionName : '(self)';
        child = node;
      }
      if (outermost !== null) {
        callees.set(outermost, (callees.get(outermost) ?? 0) + us / 1000);
        const leaf = frame.functionName || '(anonymous)';
        selfWithin.set(leaf, (selfWithin.get(leaf) ?? 0) + us / 1000);
      }
    }
    for (let node = byId.get(id), seen = new Set(); node; node = parentOf.get(node.id)) {
      const name = node.callFrame.functionName;
      if (!isWasm(node) || seen.has(name)) continue;
      seen.add(name);
      inclusive.set(name, (inclusive.get(name) ?? 0) + us / 1000);
    }
    const category = categoryOf(frame);
    categories.set(category, (categories.get(category) ?? 0) + us / 1000);
    const key = `${frame.functionName || '(anonymous)'} ${frame.url ? path.basename(new URL(frame.url, url).pathname) : ''}`;
    functions.set(key, (functions.get(key) ?? 0) + us / 1000);
  }
  return { timing, categories, functions, inclusive, callees, selfWithin };
}

function print(label, runs) {
  console.log(`\n${label}: first frame at ${runs.map((r) => r.timing.firstFrame.toFixed(0)).join(', ')} ms`);
  for (const file of runs[0].timing.files) console.log(`  ${file.name.slice(0, 40)}: ${file.start.toFixed(0)} to ${file.end.toFixed(0)} ms`);
  const sum = (pick) => {
    const total = new Map();
    for (const run of runs) for (const [k, v] of pick(run)) total.set(k, (total.get(k) ?? 0) + v / runs.length);
    return [...total].sort((a, b) => b[1] - a[1]);
  };
  console.log('  main thread up to the first frame, by category (mean ms):');
  for (const [k, v] of sum((r) => r.categories)) if (v >= 1) console.log(`    ${v.toFixed(1).padStart(8)}  ${k}`);
  console.log(`  heaviest wasm functions with their callees (mean ms, top ${top}):`);
  for (const [k, v] of sum((r) => r.inclusive).slice(0, top)) console.log(`    ${v.toFixed(1).padStart(8)}  ${k.slice(0, 110)}`);
  if (calleesOf) {
    console.log(`  what ${calleesOf} calls (mean ms):`);
    for (const [k, v] of sum((r) => r.callees).slice(0, top)) console.log(`    ${v.toFixed(1).padStart(8)}  ${k.slice(0, 110)}`);
    console.log(`  heaviest functions by self time inside ${calleesOf} (mean ms):`);
    for (const [k, v] of sum((r) => r.selfWithin).slice(0, top)) console.log(`    ${v.toFixed(1).padStart(8)}  ${k.slice(0, 110)}`);
  }
  console.log(`  heaviest functions by self time (mean ms, top ${top}):`);
  for (const [k, v] of sum((r) => r.functions).slice(0, top)) console.log(`    ${v.toFixed(1).padStart(8)}  ${k}`);
}

console.log(`startup profile: ${root}, chromium ${browser.version()}`);
const first = [];
const returning = [];
for (let i = 0; i < loads; i++) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  first.push(await profileLoad(page, session));
  await page.evaluate(() => navigator.serviceWorker.ready);
  returning.push(await profileLoad(page, session));
  await context.close();
}
print('first visit', first);
print('return visit', returning);
await browser.close();
server.close();
