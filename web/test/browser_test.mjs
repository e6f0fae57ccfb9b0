// Loads the browser bundle in headless Chromium and drives it as a phone would: boot,
// WebGL 2, the motion sensor, the language, frame pacing.
//   node web/test/browser_test.mjs [dir]     (default: build/web/dist; build it first)
// Every case also fails on a page error or a console error.
import path from 'node:path';
import { chromium } from 'playwright-core';
import { defaultRoot, startServer } from './serve.mjs';

const root = process.argv[2] ? path.resolve(process.argv[2]) : defaultRoot;
const chromiumPath = process.env.CHROMIUM_PATH ?? '/usr/bin/chromium';
// WebGL 2 runs on SwiftShader here. playwright-core already passes
// --enable-unsafe-swiftshader; it is repeated so the recipe survives a launcher that does
// not. No --disable-gpu: some builds then refuse software WebGL altogether.
const chromiumArgs = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--enable-unsafe-swiftshader',
];

const G = 9.80665;  // m/s² in one g
const clearColour = [251, 228, 233];  // the title camera's pastel background, in bytes

const userAgents = {
  linuxChrome: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Safari/537.36',
  android: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
  iphone: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1',
  // iPadOS Safari asks for desktop sites by default and claims to be a Mac.
  mac: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Safari/605.1.15',
};

// ------------------------------------------------------------ the page

async function openGame(browser, url, { userAgent = userAgents.android, locale = 'en-US', maxTouchPoints, iosPermission } = {}) {
  const context = await browser.newContext({ userAgent, locale, viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
  await context.addInitScript(({ maxTouchPoints, iosPermission }) => {
    if (maxTouchPoints !== undefined) {
      Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => maxTouchPoints });
    }
    if (iosPermission) {
      // Stands in for Safari's permission prompt.
      window.permissionRequests = 0;
      DeviceMotionEvent.requestPermission = () => {
        window.permissionRequests++;
        return Promise.resolve('granted');
      };
    }
    // A sensor: sends the reading (or each of a list in turn) once per display refresh.
    window.sensor = { readings: null, sent: 0 };
    const send = () => {
      const s = window.sensor;
      if (s.readings) {
        const a = s.readings[s.sent % s.readings.length];
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', { accelerationIncludingGravity: a, interval: 16 }));
        s.sent++;
      }
      requestAnimationFrame(send);
    };
    requestAnimationFrame(send);
  }, { maxTouchPoints, iosPermission });

  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
    if (/streaming compile failed|falling back to ArrayBuffer/i.test(m.text())) problems.push('wasm MIME type: ' + m.text());
  });
  await page.goto(url + '/index.html');
  await page.waitForFunction(() => window.tovenra && window.tovenra.dump() !== null, null, { timeout: 20000 });

  const game = {
    page,
    dump: () => page.evaluate(() => window.tovenra.dump()),
    motion: () => page.evaluate(() => window.tovenra.motion()),
    // Resolves once `frames` more game frames have run.
    frames: async (frames) => {
      const from = (await game.dump()).frame;
      await page.waitForFunction((until) => window.tovenra.dump().frame >= until, from + frames, { timeout: 20000 });
    },
    // Holds the phone so (m/s², as the browser reports it) for `frames` game frames.
    hold: async (readings, frames = 15) => {
      await page.evaluate((r) => { window.sensor.readings = r; }, readings);
      await game.frames(frames);
    },
    checkNoProblems: () => assert(problems.length === 0, problems.join('\n')),
    close: () => context.close(),
  };
  return game;
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}
const show = (value) => JSON.stringify(value);
const near = (a, b, tolerance = 1e-6) => Math.abs(a - b) <= tolerance;
const nearVector = (a, b, tolerance = 1e-6) => a.length === b.length && a.every((v, i) => near(v, b[i], tolerance));

// ------------------------------------------------------------ cases

const cases = [];
const test = (name, run) => cases.push({ name, run });

test('boots into the title scene with the persistent Instance', async ({ browser, url }) => {
  const game = await openGame(browser, url);
  try {
    await game.frames(3);
    const dump = await game.dump();
    assert(dump.scene === 'Title', 'scene: ' + show(dump.scene));
    assert(dump.targetFrameRate === 60, 'targetFrameRate: ' + show(dump.targetFrameRate));
    const instance = dump.objects.find((o) => o.path === 'Instance');
    assert(instance, 'no Instance object among ' + show(dump.objects.map((o) => o.path)));
    // The sound manager's 17 channels are audio sources on the same object.
    const types = instance.components.map((c) => c.type).filter((t) => t !== 'AudioSource');
    const expected = ['Session', 'SceneLoader', 'SoundManager', 'ResetLanguage', 'AccelerationState'];
    assert(show(types) === show(expected), 'Instance components: ' + show(types));
    const channels = instance.components.filter((c) => c.type === 'AudioSource').length;
    assert(channels === 17, 'audio channels on Instance: ' + channels);
    // No sensor event yet: the phone lies face up and still.
    const motion = await game.motion();
    assert(nearVector(motion.acceleration, [0, 0, -1]), 'reading before any motion event: ' + show(motion.acceleration));
    assert(motion.isFaceUp && motion.isStaidly && motion.staidlyTime === 0, 'judgements at rest: ' + show(motion));
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('draws through a WebGL 2 context sized to the screen', async ({ browser, url }) => {
  const game = await openGame(browser, url);
  try {
    await game.frames(3);
    const canvas = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      // A canvas answers getContext('webgl2') only if it already holds a WebGL 2 context: one
      // that quietly fell back to WebGL 1 makes this null.
      const gl = c.getContext('webgl2');
      return { webgl2: gl instanceof WebGL2RenderingContext, width: c.width, height: c.height, css: [innerWidth, innerHeight] };
    });
    assert(canvas.webgl2, 'the canvas holds no WebGL 2 context');
    assert(canvas.width === canvas.css[0] * 2 && canvas.height === canvas.css[1] * 2,
           'drawing buffer is not CSS size × devicePixelRatio 2: ' + show(canvas));
    // Read back in the same refresh as the game's frame, before the buffer is handed to the
    // compositor and cleared: the game's callback was queued first, so it has just run.
    const pixel = await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
      const c = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = copy.height = 1;
      const g = copy.getContext('2d');
      g.drawImage(c, c.width / 2, c.height / 2, 1, 1, 0, 0, 1, 1);
      resolve(Array.from(g.getImageData(0, 0, 1, 1).data));
    })));
    assert(nearVector(pixel.slice(0, 3), clearColour, 1), 'cleared to ' + show(pixel) + ', not ' + show(clearColour));

    // Turning the phone: the drawing buffer follows the new size.
    await game.page.setViewportSize({ width: 844, height: 390 });
    await game.frames(3);
    const turned = await game.page.evaluate(() => [canvas.width, canvas.height]);
    assert(show(turned) === show([844 * 2, 390 * 2]), 'drawing buffer after turning to 844×390: ' + show(turned));
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('the motion sensor reaches AccelerationState and is judged right', async ({ browser, url }) => {
  const where = (name, step) => `${name}, ${step}: `;
  // Each browser reports a phone lying face up as `faceUpZ` on z.
  const phones = [
    { name: 'Android Chrome', userAgent: userAgents.android, maxTouchPoints: 5, faceUpZ: G },
    { name: 'desktop Chrome', userAgent: userAgents.linuxChrome, maxTouchPoints: 0, faceUpZ: G },
    { name: 'Mac without touch', userAgent: userAgents.mac, maxTouchPoints: 0, faceUpZ: G },
    { name: 'iPhone', userAgent: userAgents.iphone, maxTouchPoints: 5, faceUpZ: -G, iosPermission: true },
    { name: 'iPad claiming to be a Mac', userAgent: userAgents.mac, maxTouchPoints: 5, faceUpZ: -G, iosPermission: true },
  ];
  for (const phone of phones) {
    const game = await openGame(browser, url, phone);
    try {
      await game.hold([{ x: 0, y: 0, z: phone.faceUpZ }]);
      let m = await game.motion();
      assert(nearVector(m.acceleration, [0, 0, -1]), where(phone.name, 'face up') + 'reading ' + show(m.acceleration));
      assert(m.isFaceUp && !m.isFaceDown && m.isStaidly, where(phone.name, 'face up') + show(m));

      await game.hold([{ x: 0, y: 0, z: -phone.faceUpZ }]);
      m = await game.motion();
      assert(nearVector(m.acceleration, [0, 0, 1]), where(phone.name, 'face down') + 'reading ' + show(m.acceleration));
      assert(m.isFaceDown && !m.isFaceUp && m.isStaidly, where(phone.name, 'face down') + show(m));

      if (phone.iosPermission) {
        const requests = () => game.page.evaluate(() => window.permissionRequests);
        assert((await requests()) === 0, where(phone.name, 'permission') + 'asked before any tap');
        await game.page.click('#canvas');
        await game.page.click('#canvas');
        assert((await requests()) === 1, where(phone.name, 'permission') + `asked ${await requests()} times in two taps`);
      }
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  }

  // A shake, then lying still again: the window's average rises above the shake threshold,
  // and the time without a shake starts from 0 once the shake has left the window.
  const game = await openGame(browser, url);
  try {
    const flat = { x: 0, y: 0, z: G };
    await game.hold([flat]);
    assert((await game.motion()).staidlyTime === 0, 'staidlyTime before the first shake: ' + show(await game.motion()));
    await game.hold([{ x: 3 * G, y: -G, z: G }, { x: -3 * G, y: G, z: G }]);
    let m = await game.motion();
    assert(m.average > 1.1 && !m.isStaidly, 'while shaken: ' + show(m));
    await game.hold([flat], 12);  // the shake leaves the ten-frame window
    m = await game.motion();
    assert(m.isStaidly && m.isFaceUp, 'after the shake: ' + show(m));
    const after = m.staidlyTime;
    assert(after >= 0 && after < 0.5, 'staidlyTime right after the shake: ' + after);
    await game.frames(30);
    const later = (await game.motion()).staidlyTime;
    assert(later > after + 0.3, `staidlyTime does not count up: ${after} then ${later} 30 frames later`);
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('the language comes from the browser', async ({ browser, url }) => {
  for (const [locale, expected] of [['ja-JP', 'Ja'], ['en-US', 'En'], ['fr-FR', 'Others']]) {
    const game = await openGame(browser, url, { locale });
    try {
      const session = (await game.dump()).objects.find((o) => o.path === 'Instance')
        ?.components.find((c) => c.type === 'Session');
      assert(session?.fields.language === expected, `${locale}: Session language ${show(session?.fields.language)}`);
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  }
});

// Headless Chromium refreshes at about 60 Hz, so the game's idle rate (30 after twenty
// seconds lying still since the last shake) shows the pacer skipping every other refresh.
test('frames are paced to the target rate, which the game changes while running', async ({ browser, url }) => {
  const game = await openGame(browser, url);
  try {
    await game.page.evaluate(() => {
      window.refreshes = 0;
      const count = () => { window.refreshes++; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });
    const sample = async (ms) => {
      const read = () => game.page.evaluate(() => ({ frame: window.tovenra.dump().frame, refreshes: window.refreshes, at: performance.now() }));
      const a = await read();
      await game.page.waitForTimeout(ms);
      const b = await read();
      const seconds = (b.at - a.at) / 1000;
      return { fps: (b.frame - a.frame) / seconds, refreshesPerSecond: (b.refreshes - a.refreshes) / seconds };
    };
    const flat = { x: 0, y: 0, z: G };
    await game.hold([flat]);
    const active = await sample(2000);
    assert(active.refreshesPerSecond > 20, 'the display refreshes too slowly to judge pacing: ' + show(active));
    // A loaded machine may refresh below 60: then every refresh runs a frame.
    assert(active.fps < 66 && active.fps > Math.min(60, active.refreshesPerSecond) * 0.9,
           'at the 60 target: ' + show(active));

    await game.hold([{ x: 3 * G, y: 0, z: G }, { x: -3 * G, y: 0, z: G }]);
    await game.page.evaluate((r) => { window.sensor.readings = r; }, [flat]);
    await game.page.waitForFunction(() => window.tovenra.dump().targetFrameRate === 30, null, { timeout: 30000 });
    const idle = await sample(2000);
    // Below 30 refreshes a second every refresh runs a frame; above about 45 some are skipped.
    const refreshes = idle.refreshesPerSecond;
    assert(idle.fps < 33 && idle.fps > Math.min(30, refreshes) * 0.85 && (refreshes < 45 || idle.fps < refreshes * 0.7),
           'at the 30 target: ' + show(idle));

    // A shake brings the full rate back at once.
    await game.hold([{ x: 3 * G, y: 0, z: G }, { x: -3 * G, y: 0, z: G }], 5);
    assert((await game.dump()).targetFrameRate === 60, 'target after a new shake: ' + (await game.dump()).targetFrameRate);
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

// ------------------------------------------------------------ runner

const server = await startServer(root);
const url = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
console.log(`browser: serving ${root} at ${url}; chromium ${browser.version()}`);

// Each case gets its own contexts; they run side by side, since pacing waits through
// twenty seconds of game time, and report in order.
const outcomes = cases.map(async (c) => {
  const started = Date.now();
  try {
    await c.run({ browser, url });
    return { ok: true, ms: Date.now() - started };
  } catch (e) {
    return { ok: false, ms: Date.now() - started, error: String(e?.message ?? e) };
  }
});
let passed = 0;
let failed = 0;
for (const [i, c] of cases.entries()) {
  const outcome = await outcomes[i];
  if (outcome.ok) {
    passed++;
    console.log(`ok   ${c.name} (${outcome.ms} ms)`);
  } else {
    failed++;
    console.log(`FAIL ${c.name} (${outcome.ms} ms)\n     ${outcome.error.replace(/\n/g, '\n     ')}`);
  }
}
await browser.close();
server.close();
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exitCode = failed ? 1 : 0;
