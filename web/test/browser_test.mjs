// Loads the browser bundle in headless Chromium and drives it as a phone would, on a
// phone-sized touch screen: boot, WebGL 2, the start overlay and sound, the motion sensor
// (granted, refused, absent, the wrong way round) and the on-screen buttons, the wake
// lock, a hidden tab, offline play, the pages behind the links, the language, the stored
// sound settings, pacing, a whole game, and the bundle as a download (what a first visit
// costs, a file that fails).
//   node web/test/browser_test.mjs [dir]     (default: build/web/dist; build it first)
//   BROWSER_TEST_ONLY=text runs the cases whose names hold it; BROWSER_TEST_JOBS=n at once.
// Every case also fails on a page error or a console error.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { defaultRoot, startServer } from './serve.mjs';
import { registerPartyCases } from './party_cases.mjs';
import { registerOfflineCases } from './offline_cases.mjs';
import { registerBundleCases } from './bundle_cases.mjs';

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
const startButtonColour = [255, 204, 92];  // the title's start button, in bytes

const userAgents = {
  linuxChrome: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Safari/537.36',
  android: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
  iphone: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1',
  // iPadOS Safari asks for desktop sites by default and claims to be a Mac.
  mac: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Safari/605.1.15',
};

// ------------------------------------------------------------ the page

// Stands in for the phone around the page, before any of its scripts run: the display
// refresh (which a tab hides, and which a case may give an ideal display's timestamps),
// Safari's motion permission prompt (`permission`: 'granted' or 'denied'; none where the
// browser has no prompt), a sensor that sends a reading (or each of a list in turn), a
// Screen Wake Lock that counts its requests, and sound that waits for the first tap.
function phoneInitScript({ maxTouchPoints, permission, faceUpSign, wakeLock, audioBlocked }) {
  // A hidden tab gets no display refreshes; they resume after the page has been told it is
  // visible again, as in browsers. `setVirtualDisplay(hz)` hands every callback the
  // timestamps of an ideal display of that rate, one period further at each real refresh,
  // so a slow machine's refresh rate does not decide what the frame pacer is shown.
  let hidden = false;
  let held = [];
  let virtual = null;  // { periodMs, nowMs, lastRealMs }
  const nativeFrame = window.requestAnimationFrame.bind(window);
  const stamp = (realMs) => {
    if (!virtual) return realMs;
    if (realMs !== virtual.lastRealMs) {
      virtual.lastRealMs = realMs;
      virtual.nowMs += virtual.periodMs;
    }
    return virtual.nowMs;
  };
  window.requestAnimationFrame = (callback) => nativeFrame((now) => (hidden ? held.push(callback) : callback(stamp(now))));
  window.setVirtualDisplay = (hz) => {
    virtual = hz ? { periodMs: 1000 / hz, nowMs: virtual?.nowMs ?? performance.now(), lastRealMs: null } : null;
  };
  Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
  Object.defineProperty(Document.prototype, 'hidden', { get: () => hidden });
  window.setTabHidden = (value) => {
    hidden = value;
    document.dispatchEvent(new Event('visibilitychange'));
    if (!hidden) {
      const resumed = held;
      held = [];
      for (const callback of resumed) nativeFrame((now) => callback(stamp(now)));
    }
  };

  if (maxTouchPoints !== undefined) {
    Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => maxTouchPoints });
  }
  window.permissionRequests = 0;
  if (permission) {
    DeviceMotionEvent.requestPermission = () => {
      window.permissionRequests++;
      return Promise.resolve(permission);
    };
  }
  // As a device that has run the first-run check before; kept across reloads.
  if ((faceUpSign === 1 || faceUpSign === -1) && localStorage.getItem('tovenra.faceUpSign') === null) {
    localStorage.setItem('tovenra.faceUpSign', String(faceUpSign));
  }

  // A phone's sensor reports at about 60 Hz whatever the page is doing, and a busy page gets
  // the events in a bunch before a display refresh. So each refresh sends as many readings
  // as fell due since the last one, all the next reading of the list: the game sees the
  // list in turn, a reading a frame, and the page's sign check as many readings as on a
  // phone however slowly this machine refreshes. `sent` counts readings, `refreshes` turns.
  const cSensorPeriodMs = 1000 / 60;
  window.sensor = { readings: null, sent: 0, refreshes: 0, lastMs: null };
  const send = (now) => {
    const s = window.sensor;
    const due = s.lastMs === null ? 1 : Math.min(30, Math.max(1, Math.round((now - s.lastMs) / cSensorPeriodMs)));
    s.lastMs = now;
    if (s.readings) {
      const a = s.readings[s.refreshes % s.readings.length];
      for (let i = 0; i < due; i++) {
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', { accelerationIncludingGravity: a, interval: 16 }));
        s.sent++;
      }
      s.refreshes++;
    }
    // Real time, not the virtual display's: the sensor does not follow the display.
    nativeFrame((next) => (hidden ? held.push(send) : send(next)));
  };
  nativeFrame(send);

  if (wakeLock) {
    window.wakeLocks = { requests: 0, held: 0 };
    const sentinels = [];
    Object.defineProperty(navigator, 'wakeLock', {
      value: {
        request: async (type) => {
          if (type !== 'screen') throw new TypeError('not a screen lock: ' + type);
          window.wakeLocks.requests++;
          window.wakeLocks.held++;
          const sentinel = new EventTarget();
          sentinel.released = false;
          sentinel.release = async () => {
            if (sentinel.released) return;
            sentinel.released = true;
            window.wakeLocks.held--;
            sentinel.dispatchEvent(new Event('release'));
          };
          sentinels.push(sentinel);
          return sentinel;
        },
      },
    });
    // As browsers do: a hidden page loses its locks.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') for (const s of sentinels) s.release();
    }, true);
  }

  // Headless Chromium plays sound without a gesture; phones wait for the first tap. Here a
  // context made before it is suspended until the page resumes it inside a tap, and never while
  // `window.audioBlocked` (a phone that refuses sound to the page). Headless Chromium may
  // still start a new context by itself a moment later; the stand-in suspends it again
  // and, until sound is allowed, reports it suspended, so the page never sees a state a
  // phone would not show it. `audioEvents` records, in order, the taps and the states the
  // page saw. The taps are counted here: Chromium may report a fresh page of a browser
  // that other pages have been tapped in as already activated.
  window.audioBlocked = Boolean(audioBlocked);
  window.audioEvents = [];
  let tapped = false;
  for (const event of ['touchend', 'click', 'keydown']) {
    document.addEventListener(event, (e) => {
      if (!e.isTrusted) return;
      tapped = true;
      window.audioEvents.push('tap');
    }, true);
  }
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Native = window[name];
    if (typeof Native !== 'function') continue;
    const nativeState = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'state').get;
    window[name] = class extends Native {
      constructor(...args) {
        super(...args);
        // As on phones, a context made after the first tap may play at once.
        this.allowed = tapped && !window.audioBlocked;
        if (!this.allowed) Native.prototype.suspend.call(this);
        this.addEventListener('statechange', () => {
          if (!this.allowed && nativeState.call(this) === 'running') Native.prototype.suspend.call(this);
        }, true);
        this.addEventListener('statechange', () => window.audioEvents.push(this.state));
      }
      get state() {
        const state = nativeState.call(this);
        return this.allowed || state === 'closed' ? state : 'suspended';
      }
      resume() {
        if (!tapped || !navigator.userActivation.isActive || window.audioBlocked) return Promise.resolve();
        this.allowed = true;
        return super.resume();
      }
    };
  }
}

// Waits are generous: a busy two-core machine drawing in software takes seconds where a
// phone takes milliseconds. No case judges by how long something took; a wait that gives
// up says what it waited for and what the page showed at the time.
const cWaitMs = 120000;
// The fewest game frames a wait expects within cWaitMs: far below what the slowest machine draws.
const cFramesPerWait = 20;

// What the page shows, in a line, for a case that has given up waiting.
async function pageState(page) {
  try {
    return show(await page.evaluate(() => {
      const shown = (id) => { const e = document.getElementById(id); return e && !e.hidden ? e.textContent : null; };
      const out = {
        overlay: document.getElementById('overlay')?.hidden ? null : [shown('overlay-text'), shown('overlay-action'), shown('overlay-skip')],
        soundBanner: shown('sound-banner'),
        status: shown('status') || null,
        audio: window.TovenraPage?.audio?.contexts.map((c) => c.state),
        sensor: window.sensor && { sent: window.sensor.sent, reading: window.sensor.readings?.[0] ?? null },
      };
      const dump = window.tovenra?.dump();
      if (dump) {
        const round = dump.objects.flatMap((o) => o.components).find((c) => c.type === 'MainGameManager');
        Object.assign(out, { scene: dump.scene, frame: dump.frame, time: dump.time, targetFrameRate: dump.targetFrameRate, round: round?.fields.state });
        const m = window.tovenra.motion();
        if (m) out.motion = { average: m.average, isStaidly: m.isStaidly, isFaceUp: m.isFaceUp, staidlyTime: m.staidlyTime };
      } else {
        out.game = 'not started';
      }
      return out;
    }));
  } catch (e) {
    return '(the page could not be read: ' + e.message + ')';
  }
}

// Playwright's own wait, turned into an error that says what was awaited and what showed.
// Resolves with an async predicate's value once it is truthy in the page. waitForFunction
// would not do: it takes the promise the predicate returns for a truthy value at once.
async function pollAsync(page, predicate, arg, intervalMs) {
  const until = Date.now() + cWaitMs;
  for (;;) {
    const value = await page.evaluate(predicate, arg);
    if (value) return value;
    if (Date.now() >= until) throw Object.assign(new Error('the predicate stayed false'), { name: 'TimeoutError' });
    await page.waitForTimeout(intervalMs);
  }
}

async function waitOrSay(page, what, wait) {
  try {
    return await wait();
  } catch (e) {
    if (e?.name !== 'TimeoutError') throw e;
    throw new Error(`gave up after ${cWaitMs / 1000} s waiting for ${what}; the page showed ${await pageState(page)}`);
  }
}

// A phone's screen at half size: software WebGL draws a quarter of the pixels and keeps up.
// The cases about the screen's size say theirs.
const smallPhone = { width: 195, height: 422 };

async function openGame(browser, url, {
  userAgent = userAgents.android, locale = 'en-US', maxTouchPoints, permission, faceUpSign = 1, wakeLock = false, audioBlocked = false,
  viewport = smallPhone, context: shared, path = '/index.html',
} = {}) {
  const context = shared ?? await newPhoneContext(browser, { userAgent, locale, viewport });
  await context.addInitScript(phoneInitScript, { maxTouchPoints, permission, faceUpSign, wakeLock, audioBlocked });

  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
    if (/streaming compile failed|falling back to ArrayBuffer/i.test(m.text())) problems.push('wasm MIME type: ' + m.text());
  });
  await page.goto(url + path);

  const game = {
    page,
    context,
    dump: () => page.evaluate(() => window.tovenra.dump()),
    motion: () => page.evaluate(() => window.tovenra.motion()),
    // Resolves with the predicate's value once it is truthy in the page; `polling: 'raf'`
    // (the default) tests it at every display refresh, after that refresh's game frame.
    // An async predicate is awaited at each test, every `polling` ms (200 unless a number).
    waitFor: (what, predicate, arg, options = {}) =>
      waitOrSay(page, what, async () => (predicate.constructor.name === 'AsyncFunction'
        ? pollAsync(page, predicate, arg, typeof options.polling === 'number' ? options.polling : 200)
        : (await page.waitForFunction(predicate, arg, { timeout: cWaitMs, ...options })).jsonValue())),
    waitForSelector: (what, selector, options = {}) =>
      waitOrSay(page, what, () => page.waitForSelector(selector, { timeout: cWaitMs, ...options })),
    // Resolves once `frames` more game frames have run. A software renderer on a busy
    // machine may draw one frame a second, so the wait gives up only when the game stops
    // advancing: each step waits for a few frames at most.
    frames: async (frames) => {
      const from = (await game.dump()).frame;
      const until = from + frames;
      for (let reached = from; reached < until;) {
        const next = Math.min(until, reached + cFramesPerWait);
        reached = await game.waitFor(`${frames} game frames after frame ${from} (it stopped at frame ${reached})`,
          (at) => { const frame = window.tovenra.dump().frame; return frame >= at && frame; }, next);
      }
    },
    // Holds the phone so (m/s², as the browser reports it) for `frames` game frames.
    hold: async (readings, frames = 15) => {
      await game.sense(readings);
      await game.frames(frames);
    },
    // From now on the sensor sends these readings (null: none).
    sense: (readings) => page.evaluate((r) => { window.sensor.readings = r; }, readings),
    overlayText: () => page.evaluate(() => document.getElementById('overlay').hidden ? null : document.getElementById('overlay-text').textContent),
    // The start overlay's button, as a finger taps it.
    tapStart: () => page.tap('#overlay-action'),
    // Resolves once the worker has kept every file of this version (the rest of it follows
    // the first frame).
    keptWhole: () => game.waitFor('the worker to keep every file of the version', async (count) => {
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length === count;
    }, versionFileCount(), { polling: 200 }),
    checkNoProblems: () => assert(problems.length === 0, problems.join('\n')),
    close: () => (shared ? page.close() : context.close()),
  };
  await game.waitFor('the game to start', () => window.tovenra && window.tovenra.dump() !== null);
  return game;
}

// How many files the bundle's worker keeps: its lists hold one file a line.
let versionFiles = null;
function versionFileCount() {
  versionFiles ??= (fs.readFileSync(path.join(root, 'sw.js'), 'utf8').match(/^ {2}\["/gm) ?? []).length;
  return versionFiles;
}

// A phone's browser: touch, a pixel ratio of 2, and the case's patience for every action.
async function newPhoneContext(browser, { userAgent = userAgents.android, locale = 'en-US', viewport = smallPhone } = {}) {
  const context = await browser.newContext({ userAgent, locale, viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  context.setDefaultTimeout(cWaitMs);
  return context;
}

// Plays: the overlay's tap, with the phone lying face up so that the sensor is found.
async function startPlaying(game) {
  await game.sense([{ x: 0, y: 0, z: G }]);
  await game.waitForSelector('the start button', '#overlay-action:not([hidden])');
  await game.tapStart();
  await game.waitForSelector('the start overlay to go', '#overlay', { state: 'hidden' });
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}
const show = (value) => JSON.stringify(value);
const near = (a, b, tolerance = 1e-6) => Math.abs(a - b) <= tolerance;
const nearVector = (a, b, tolerance = 1e-6) => a.length === b.length && a.every((v, i) => near(v, b[i], tolerance));
const component = (dump, path, type) => dump.objects.find((o) => o.path === path)?.components.find((c) => c.type === type);

// ------------------------------------------------------------ cases

const cases = [];
// `alone`: runs before the others start, as it measures the display refresh they would slow.
const test = (name, run, { alone = false } = {}) => cases.push({ name, run, alone });

// Software WebGL draws the title's wall of portraits slowly; cases that measure the
// runtime's timing (pacing, the motion window) run on a small screen of a light scene.
const lightScreen = { path: '/index.html?scene=MainGame', viewport: { width: 180, height: 320 } };

// The pacer decides at each display refresh whether a game frame is due at the target
// rate, which the game lowers to 30 after twenty seconds lying still. Shown an ideal
// display's timestamps, whatever this machine's speed, it must run a frame at every
// refresh, every other or every fourth: counted over refreshes, never over seconds. The
// real display is measured too, against the rate it refreshes at here, and a display too
// slow to show skipping is said to be so.
test('frames are paced to the target rate, which the game changes while running', async ({ browser, url, note }) => {
  const game = await openGame(browser, url, lightScreen);
  try {
    const page = game.page;
    // Game frames run in the next `n` display refreshes, and the seconds those took.
    const count = (n) => page.evaluate((n) => new Promise((resolve) => {
      const from = window.tovenra.framesRun();
      const at = performance.now();
      let seen = 0;
      const step = () => {
        if (++seen < n) return requestAnimationFrame(step);
        resolve({ refreshes: n, frames: window.tovenra.framesRun() - from, seconds: (performance.now() - at) / 1000 });
      };
      requestAnimationFrame(step);
    }), n);
    const onDisplay = async (hz, refreshes) => {
      await page.evaluate((hz) => window.setVirtualDisplay(hz), hz);
      await count(10);  // the pacer learns the display's period
      return count(refreshes);
    };
    const expectShare = (seen, share, what) =>
      assert(Math.abs(seen.frames - seen.refreshes * share) <= 1, `${what}: ${seen.frames} frames in ${seen.refreshes} refreshes, not ${seen.refreshes * share}`);
    const target = async () => (await game.dump()).targetFrameRate;
    const shake = [{ x: 3 * G, y: 0, z: G }, { x: -3 * G, y: 0, z: G }];
    const flat = [{ x: 0, y: 0, z: G }];

    // The real display: never more than a frame a refresh, nor faster than the target; the
    // average on target where the display refreshes fast enough to show it.
    const onRealDisplay = async (rate) => {
      await page.evaluate(() => window.setVirtualDisplay(null));
      await count(10);
      const real = await count(60);
      const seen = { ...real, refreshRate: real.refreshes / real.seconds, fps: real.frames / real.seconds };
      assert(real.frames <= real.refreshes && seen.fps < rate * 1.1, `at the ${rate} target on this display: ${show(seen)}`);
      if (seen.refreshRate >= rate * 1.5) {
        assert(seen.fps > rate * 0.85, `at the ${rate} target on this display: ${show(seen)}`);
      } else if (seen.refreshRate < rate * 0.9) {
        note(`this display refreshes ${seen.refreshRate.toFixed(1)} times a second, too slowly to show the ${rate} target on it; ` +
             `the ideal displays showed it (here ${seen.fps.toFixed(1)} frames a second)`);
      }
    };

    await game.hold(flat);
    assert((await target()) === 60, 'target at the start: ' + (await target()));
    await onRealDisplay(60);
    expectShare(await onDisplay(60, 60), 1, 'at the 60 target on a 60 Hz display');
    expectShare(await onDisplay(120, 120), 1 / 2, 'at the 60 target on a 120 Hz display');

    await page.evaluate(() => window.setVirtualDisplay(60));
    await game.hold(shake);
    await game.sense(flat);
    await game.waitFor('the idle target of 30 after twenty seconds lying still', () => window.tovenra.dump().targetFrameRate === 30);
    expectShare(await onDisplay(60, 60), 1 / 2, 'at the 30 target on a 60 Hz display');
    expectShare(await onDisplay(120, 120), 1 / 4, 'at the 30 target on a 120 Hz display');

    // The ideal displays ran behind this one's clock (headless Chromium refreshes at 60 Hz at
    // most), so the pacer sees no step back in time.
    await onRealDisplay(30);

    // A shake brings the full rate back at once.
    await game.hold(shake, 5);
    assert((await target()) === 60, 'target after a new shake: ' + (await target()));
    game.checkNoProblems();
  } finally {
    await game.close();
  }
}, { alone: true });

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
  // A phone's full size, as this case is about sizes.
  const game = await openGame(browser, url, { viewport: { width: 390, height: 844 } });
  try {
    await game.frames(3);
    const canvas = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      // A canvas answers getContext('webgl2') only if it already holds a WebGL 2 context: one
      // that quietly fell back to WebGL 1 makes this null.
      const gl = c.getContext('webgl2');
      // The page makes the context before the game asks for one, so the context has the page's
      // attributes; the toolchain's GL library keeps those the game asked for on the canvas.
      const keys = ['alpha', 'depth', 'stencil', 'antialias', 'premultipliedAlpha', 'preserveDrawingBuffer', 'powerPreference', 'failIfMajorPerformanceCaveat'];
      const pick = (attributes) => Object.fromEntries(keys.map((k) => [k, attributes?.[k]]));
      return { webgl2: gl instanceof WebGL2RenderingContext, width: c.width, height: c.height, css: [innerWidth, innerHeight],
               attributes: pick(gl?.getContextAttributes()), asked: pick(c.GLctxObject?.attributes) };
    });
    assert(canvas.webgl2, 'the canvas holds no WebGL 2 context');
    assert(show(canvas.attributes) === show(canvas.asked), 'the context\'s attributes: ' + show(canvas.attributes) + ', the game asked for ' + show(canvas.asked));
    assert(canvas.width === canvas.css[0] * 2 && canvas.height === canvas.css[1] * 2,
           'drawing buffer is not CSS size × devicePixelRatio 2: ' + show(canvas));
    // Read back in the same refresh as the game's frame, before the buffer is handed to the
    // compositor and cleared: the game's callback was queued first, so it has just run. The
    // point lies inside the start button, left of its label.
    const start = (await game.dump()).buttons.find((b) => b.path.endsWith('/0_START'));
    assert(start, 'the start button is not on screen');
    const at = [start.rect[0] + start.rect[2] * 0.08, start.rect[1] + start.rect[3] / 2];
    const pixel = await game.page.evaluate((at) => new Promise((resolve) => requestAnimationFrame(() => {
      const c = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = copy.height = 1;
      const g = copy.getContext('2d');
      g.drawImage(c, at[0], at[1], 1, 1, 0, 0, 1, 1);
      resolve(Array.from(g.getImageData(0, 0, 1, 1).data));
    })), at);
    assert(nearVector(pixel.slice(0, 3), startButtonColour, 2), 'the start button drew ' + show(pixel) + ', not ' + show(startButtonColour));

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
    { name: 'iPhone', userAgent: userAgents.iphone, maxTouchPoints: 5, faceUpZ: -G, permission: 'granted' },
    { name: 'iPad claiming to be a Mac', userAgent: userAgents.mac, maxTouchPoints: 5, faceUpZ: -G, permission: 'granted' },
  ];
  for (const phone of phones) {
    // No sign kept from an earlier check: the platform's own guess for the browser.
    const game = await openGame(browser, url, { ...phone, ...lightScreen, faceUpSign: null });
    try {
      await game.hold([{ x: 0, y: 0, z: phone.faceUpZ }]);
      let m = await game.motion();
      assert(nearVector(m.acceleration, [0, 0, -1]), where(phone.name, 'face up') + 'reading ' + show(m.acceleration));
      assert(m.isFaceUp && !m.isFaceDown && m.isStaidly, where(phone.name, 'face up') + show(m));

      await game.hold([{ x: 0, y: 0, z: -phone.faceUpZ }]);
      m = await game.motion();
      assert(nearVector(m.acceleration, [0, 0, 1]), where(phone.name, 'face down') + 'reading ' + show(m.acceleration));
      assert(m.isFaceDown && !m.isFaceUp && m.isStaidly, where(phone.name, 'face down') + show(m));

      if (phone.permission) {
        const requests = () => game.page.evaluate(() => window.permissionRequests);
        assert((await requests()) === 0, where(phone.name, 'permission') + 'asked before any tap');
        await game.page.tap('#canvas', { force: true });
        assert((await requests()) === 0, where(phone.name, 'permission') + 'asked on a tap beside the start button');
        await game.tapStart();
        await game.waitFor('the permission prompt after the start tap', () => window.permissionRequests > 0);
        assert((await requests()) === 1, where(phone.name, 'permission') + `asked ${await requests()} times by the start tap`);
      }
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  }

  // A shake, then lying still again: the window's average rises above the shake threshold,
  // and the time without a shake starts from 0 once the shake has left the window. Judged
  // frame by frame in the game's own time: the check runs after each refresh's game frame.
  const game = await openGame(browser, url, lightScreen);
  try {
    const flat = { x: 0, y: 0, z: G };
    await game.hold([flat]);
    assert((await game.motion()).staidlyTime === 0, 'staidlyTime before the first shake: ' + show(await game.motion()));
    await game.hold([{ x: 3 * G, y: -G, z: G }, { x: -3 * G, y: G, z: G }]);
    let m = await game.motion();
    assert(m.average > 1.1 && !m.isStaidly, 'while shaken: ' + show(m));
    const stillFrom = await game.page.evaluate((flat) => {
      window.sensor.readings = [flat];
      return window.tovenra.dump().frame;
    }, flat);
    const cleared = await game.waitFor('the shake to leave the motion window', () => {
      const m = window.tovenra.motion();
      if (m.average > 1.1) return null;
      const d = window.tovenra.dump();
      return { m, frame: d.frame, time: d.time };
    });
    m = cleared.m;
    assert(m.isStaidly && m.isFaceUp, 'after the shake: ' + show(m));
    // The ten-frame window holds the shake for ten frames of lying still; then the time
    // without a shake is one frame old at most (a frame counts at most 0.25 s).
    assert(cleared.frame - stillFrom >= 10, `the shake left the window after ${cleared.frame - stillFrom} frames lying still`);
    assert(m.staidlyTime >= 0 && m.staidlyTime <= 0.25, 'staidlyTime as the shake leaves the window: ' + show(cleared));
    await game.frames(30);
    const later = await game.page.evaluate(() => ({ m: window.tovenra.motion(), time: window.tovenra.dump().time }));
    const counted = later.m.staidlyTime - m.staidlyTime;
    assert(near(counted, later.time - cleared.time, 1e-3),
           `staidlyTime counted ${counted} s while the game's clock ran ${later.time - cleared.time} s`);
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('the effect mixer starts and draws, its panels\' images left out of the bundle', async ({ browser, url }) => {
  const game = await openGame(browser, url, { path: '/index.html?scene=EffectMixer', viewport: { width: 180, height: 320 } });
  try {
    await game.frames(10);
    const dump = await game.dump();
    assert(dump.scene === 'EffectMixer', 'scene: ' + show(dump.scene));
    assert(dump.renderStats.sprites > 0, 'render stats: ' + show(dump.renderStats));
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

test('the sound settings come from the page\'s localStorage', async ({ browser, url }) => {
  const context = await newPhoneContext(browser);
  await context.addInitScript(() => localStorage.setItem('tovenra.preferences',
    '{"int": {"SoundManagerDataMuteKey": 1}, "float": {"SoundManagerDataSeVolumeKey": 0.5}}'));
  try {
    const game = await openGame(browser, url, { context });
    const volume = component(await game.dump(), 'Instance', 'SoundManager')?.fields.volume;
    assert(volume?.mute === true && volume.se === 0.5 && volume.bgm === 1, 'volume: ' + show(volume));
    game.checkNoProblems();
  } finally {
    await context.close();
  }
});

test('the start overlay: shown at once, its tap unlocks the sound and starts the title music', async ({ browser, url }) => {
  const game = await openGame(browser, url, { wakeLock: true });
  try {
    const page = game.page;
    await game.waitForSelector('the start button', '#overlay-action:not([hidden])');
    const label = await page.textContent('#overlay-action');
    assert(label === 'Tap to play', 'start button: ' + show(label));
    // The game opens its sound output in its second frame, which a slow machine may draw
    // after the overlay shows: wait for it, then check it has not started before the tap.
    const before = await game.waitFor('the game to open its sound output',
      () => window.TovenraPage.audio.contexts.length > 0 && window.TovenraPage.audio.contexts.map((c) => c.state));
    assert(before.length > 0 && before.every((s) => s === 'suspended'), 'audio before the tap: ' + show(before));
    assert((await page.evaluate(() => window.wakeLocks.requests)) === 0, 'a wake lock before the tap');

    await startPlaying(game);
    await game.waitFor('the sound to run after the start tap', () => window.TovenraPage.audio.contexts.every((c) => c.state === 'running'));
    // In order: the sound ran only after a tap.
    const events = await page.evaluate(() => window.audioEvents);
    assert(events.indexOf('tap') >= 0 && events.indexOf('tap') < events.indexOf('running'), 'the tap and the sound, in order: ' + show(events));
    assert(await page.evaluate(() => document.getElementById('sound-banner').hidden), 'the sound-off banner shows with sound running');
    assert((await page.evaluate(() => window.wakeLocks.held)) === 1, 'no screen wake lock held while playing');

    // The music's own clock moves only once sound runs.
    const dump = await game.dump();
    const title = dump.objects.find((o) => o.components.some((c) => c.type === 'TitleButtonManager'));
    assert(title, 'the title has no TitleButtonManager');
    const music = () => game.dump().then((d) => d.objects.flatMap((o) => o.components)
      .find((c) => c.type === 'AudioSource' && c.fields.clip === 'tovenrabgm'));
    const first = await music();
    assert(first?.fields.isPlaying, 'tovenrabgm is not playing: ' + show(first));
    await game.frames(30);
    const later = await music();
    assert(later.fields.time > first.fields.time, `tovenrabgm does not advance: ${first.fields.time} then ${later.fields.time}`);
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('sound blocked: the page says so, and the next tap turns it on', async ({ browser, url }) => {
  const game = await openGame(browser, url, { audioBlocked: true });
  try {
    const page = game.page;
    assert(!(await page.isVisible('#sound-banner')), 'the sound banner shows before the start tap');
    await startPlaying(game);
    await game.waitForSelector('the sound-off banner', '#sound-banner', { state: 'visible' });
    assert((await page.textContent('#sound-banner')) === 'Sound is off: tap here to turn it on', 'banner: ' + (await page.textContent('#sound-banner')));
    await game.frames(10);  // the game plays on meanwhile
    await page.evaluate(() => { window.audioBlocked = false; });
    await page.tap('#sound-banner');
    await game.waitForSelector('the sound-off banner to go after its tap', '#sound-banner', { state: 'hidden' });
    assert(!(await page.evaluate(() => window.TovenraPage.audio.blocked())), 'sound still blocked after the tap');
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('the overlay fits a tiny screen, in both languages', async ({ browser, url }) => {
  for (const [locale, label] of [['en-GB', 'Tap to play'], ['ja-JP', 'タップしてはじめる']]) {
    const game = await openGame(browser, url, { locale, viewport: { width: 240, height: 320 } });
    try {
      await game.waitForSelector('the start button', '#overlay-action:not([hidden])');
      const box = await game.page.locator('#overlay-action').boundingBox();
      assert(box && box.x >= 0 && box.x + box.width <= 240, `${locale}: the start button leaves the screen: ${show(box)}`);
      assert((await game.page.textContent('#overlay-action')) === label, `${locale}: ` + (await game.page.textContent('#overlay-action')));
      await startPlaying(game);  // scrolled into view if it had to be
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  }
});

test('motion refused or absent: a plain message, then the on-screen buttons move the phone', async ({ browser, url }) => {
  const cases = [
    { name: 'refused on an iPhone', options: { userAgent: userAgents.iphone, maxTouchPoints: 5, permission: 'denied' }, says: /not allowed/ },
    // A laptop: the event exists, no reading ever comes.
    { name: 'absent on a laptop', options: { userAgent: userAgents.linuxChrome, maxTouchPoints: 0 }, says: /cannot read a motion sensor/ },
  ];
  for (const c of cases) {
    const game = await openGame(browser, url, c.options);
    try {
      const page = game.page;
      await game.waitForSelector('the start button', '#overlay-action:not([hidden])');
      await game.tapStart();
      await game.waitFor('the offer to play with buttons', () => document.getElementById('overlay-action').textContent === 'Play with buttons');
      const text = await game.overlayText();
      assert(c.says.test(text), `${c.name}: the message says ${show(text)}`);
      await game.tapStart();
      await game.waitForSelector('the on-screen motion buttons', '#motion-buttons', { state: 'visible' });

      // A sensor that turns up later does not fight the buttons.
      await game.sense([{ x: 0, y: 0, z: -G }]);
      await game.frames(12);
      let m = await game.motion();
      assert(m.isFaceUp && m.isStaidly, `${c.name}: lying still by the buttons: ` + show(m));

      const shake = await page.locator('#motion-shake').boundingBox();
      await page.mouse.move(shake.x + shake.width / 2, shake.y + shake.height / 2);
      await page.mouse.down();
      await game.frames(12);
      m = await game.motion();
      assert(m.average > 3 && !m.isStaidly, `${c.name}: while Shake is held: ` + show(m));
      await page.mouse.up();
      await game.frames(12);
      m = await game.motion();
      assert(m.isStaidly && m.isFaceUp && m.staidlyTime > 0, `${c.name}: after letting go: ` + show(m));

      await page.tap('#motion-turn');
      await game.frames(12);
      m = await game.motion();
      assert(m.isFaceDown && !m.isFaceUp, `${c.name}: after Turn over: ` + show(m));
      await page.tap('#motion-turn');
      await game.frames(12);
      assert((await game.motion()).isFaceUp, `${c.name}: after Turn over twice`);
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  }
});

test('the first-run check of the sensor sign corrects a browser that reports it the other way round', async ({ browser, url }) => {
  // An Android browser that reports a phone lying face up as z = -9.8 (the standard says +9.8).
  const context = await newPhoneContext(browser);
  try {
    const flat = [{ x: 0.05, y: -0.03, z: -G }, { x: -0.04, y: 0.02, z: -G + 0.05 }];
    let game = await openGame(browser, url, { context, faceUpSign: null });
    await game.hold(flat);
    assert((await game.motion()).isFaceDown, 'before the check the guess for Android reads face up as face down');
    await game.waitForSelector('the start button', '#overlay-action:not([hidden])');
    // Noisy readings while it is picked up do not settle the check: 48 of them, what a
    // sensor sends in 0.8 s.
    await game.sense([{ x: 3, y: 1, z: -8 }, { x: -2, y: 4, z: -11 }]);
    await game.tapStart();
    await game.waitFor('the request to lay the phone face up', () => /face up/.test(document.getElementById('overlay-text').textContent));
    const noisyFrom = await game.page.evaluate(() => window.sensor.sent);
    await game.waitFor('48 noisy readings', (from) => window.sensor.sent >= from + 48, noisyFrom);
    assert(await game.overlayText() !== null, 'the check ended on noisy readings');
    await game.sense(flat);
    await game.waitForSelector('the check to end with the phone lying flat', '#overlay', { state: 'hidden' });
    await game.frames(12);
    let m = await game.motion();
    assert(m.isFaceUp && !m.isFaceDown && nearVector(m.acceleration, [0, 0, -1], 0.02), 'after the check: ' + show(m));
    assert((await game.page.evaluate(() => localStorage.getItem('tovenra.faceUpSign'))) === '-1', 'the sign is not kept');
    await game.close();

    // The next start remembers it: no check, and the reading is right from the first frame.
    game = await openGame(browser, url, { context, faceUpSign: null });
    await game.hold(flat);
    assert((await game.motion()).isFaceUp, 'after a reload: ' + show(await game.motion()));
    await game.tapStart();
    await game.waitForSelector('the start overlay to go', '#overlay', { state: 'hidden' });
    game.checkNoProblems();
    await game.close();
  } finally {
    await context.close();
  }
});

test('a hidden tab: sound and game clock stop, and come back without a jump', async ({ browser, url }) => {
  const game = await openGame(browser, url, { wakeLock: true });
  try {
    const page = game.page;
    await startPlaying(game);
    await game.waitFor('the sound to run', () => window.TovenraPage.audio.contexts.every((c) => c.state === 'running'));
    await game.frames(10);
    await page.evaluate(() => window.setTabHidden(true));
    await game.waitFor('the sound to stop in the hidden tab', () => window.TovenraPage.audio.contexts.every((c) => c.state === 'suspended'));
    assert((await page.evaluate(() => window.wakeLocks.held)) === 0, 'the wake lock outlived the hidden page');
    const before = await game.dump();
    await page.waitForTimeout(2000);
    const frozen = await game.dump();
    assert(frozen.frame <= before.frame + 1, `frames ran while hidden: ${before.frame} then ${frozen.frame}`);
    const shownAt = await page.evaluate(() => {
      window.setTabHidden(false);
      return performance.now();
    });
    await game.frames(5);
    const after = await game.dump();
    const sinceShown = (await page.evaluate(() => performance.now()) - shownAt) / 1000;
    // The hidden two seconds count for nothing; the frames since count as they ran.
    assert(after.time - before.time < sinceShown + 0.05,
           `the clock jumped over the hidden time: ${before.time} s before, ${after.time} s ${sinceShown.toFixed(3)} s after showing again`);
    // Sound comes back by itself where the browser lets it, else at the next tap, which the
    // banner asks for.
    const back = await game.waitFor('the sound to come back, or the banner to ask for a tap', () => {
      const running = window.TovenraPage.audio.contexts.every((c) => c.state === 'running');
      return running ? 'running' : !document.getElementById('sound-banner').hidden && 'banner';
    });
    if (back === 'banner') await page.tap('#sound-banner');
    await game.waitFor('the sound to run again', () => window.TovenraPage.audio.contexts.every((c) => c.state === 'running'));
    await game.waitForSelector('the sound-off banner to go', '#sound-banner', { state: 'hidden' });
    await game.waitFor('the wake lock to be taken again', () => window.wakeLocks.held === 1);
    assert((await page.evaluate(() => window.wakeLocks.requests)) === 2, 'the wake lock is asked for again');
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('the page: no text field, no scrolling, no zoom', async ({ browser, url }) => {
  const game = await openGame(browser, url);
  try {
    const page = game.page;
    await startPlaying(game);
    const fields = await page.evaluate(() => document.querySelectorAll('input, textarea, select, [contenteditable]').length);
    assert(fields === 0, `${fields} text fields in the page (iOS offers to undo typing when the phone is shaken)`);
    const viewport = await page.getAttribute('meta[name=viewport]', 'content');
    assert(/user-scalable=no/.test(viewport) && /maximum-scale=1/.test(viewport), 'viewport: ' + viewport);
    // A swipe and a double tap over the game move nothing, and select nothing.
    const cdp = await game.context.newCDPSession(page);
    const { width, height } = page.viewportSize();
    const touch = (type, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: y === null ? [] : [{ x: width / 2, y }] });
    await touch('touchStart', height * 0.85);
    for (let y = height * 0.78; y >= height * 0.1; y -= height * 0.07) await touch('touchMove', y);
    await touch('touchEnd', null);
    await page.touchscreen.tap(width / 2, height / 2);
    await page.touchscreen.tap(width / 2, height / 2);
    const after = await page.evaluate(() => ({ scroll: [scrollX, scrollY], selection: String(getSelection()), zoom: visualViewport.scale }));
    assert(show(after) === show({ scroll: [0, 0], selection: '', zoom: 1 }), 'after a swipe: ' + show(after));
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('installable and offline: manifest, icons, and a reload without a network still starts', async ({ browser, url }) => {
  const game = await openGame(browser, url);
  try {
    const page = game.page;
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const response = await fetch(link.href);
      return { type: response.headers.get('content-type'), body: await response.json() };
    });
    assert(/manifest\+json/.test(manifest.type), 'manifest type: ' + manifest.type);
    assert(manifest.body.display === 'fullscreen' && manifest.body.orientation === 'portrait', 'manifest: ' + show(manifest.body));
    for (const icon of manifest.body.icons) {
      const size = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src);
      assert(size === icon.sizes, `${icon.src} is ${size}, the manifest says ${icon.sizes}`);
    }

    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker takes the page over as it activates.
    await game.waitFor('the service worker to take the page over', () => navigator.serviceWorker.controller !== null);
    await game.keptWhole();
    await game.context.setOffline(true);
    await page.reload();
    await game.waitFor('the game to start again offline', () => window.tovenra && window.tovenra.dump() !== null);
    await game.waitForSelector('the start button offline', '#overlay-action:not([hidden])');
    const offlinePages = await page.evaluate(async () => {
      const out = {};
      for (const address of ['/blogs/rules/tovenra-en', '/open?id=tovenra-card-sheet', '/cards/tovenra-cards-a4.pdf']) {
        const response = await fetch(address);
        out[address] = response.status;
      }
      return out;
    });
    assert(Object.values(offlinePages).every((status) => status === 200), 'offline: ' + show(offlinePages));
    await game.context.setOffline(false);
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

test('an unknown scene in the address shows the title, saying so', async ({ browser, url }) => {
  const game = await openGame(browser, url, { path: '/index.html?scene=Nowhere' });
  try {
    await game.frames(2);
    const scene = (await game.dump()).scene;
    assert(scene === 'Title', 'scene: ' + show(scene));
    const status = await game.page.textContent('#status');
    assert(status.includes('"Nowhere"'), 'the page says nothing of the missing scene: ' + show(status));
  } finally {
    await game.close();
  }
});

test('the pages behind the game links, on the bundle own origin', async ({ browser, url }) => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const pages = [
      { path: '/blogs/rules/tovenra-en', lang: 'en', says: 'How to play Tovenra' },
      { path: '/blogs/rules/tovenra-ja', lang: 'ja', says: 'Tovenra の遊び方' },
      { path: '/pages/privacy-policy', lang: 'en', says: 'Tovenra collects nothing.' },
      { path: '/open?id=tovenra-card-sheet', lang: 'en', says: 'The printable cards' },
    ];
    for (const p of pages) {
      const response = await page.goto(url + p.path);
      assert(response.ok(), `${p.path}: ${response.status()}`);
      const text = await page.textContent('body');
      assert(text.includes(p.says), `${p.path} does not say ${show(p.says)}`);
      assert((await page.getAttribute('html', 'lang')) === p.lang, `${p.path}: lang`);
      // Every link and picture of the page leads somewhere.
      const broken = await page.evaluate(async () => {
        const out = [];
        for (const a of [...document.querySelectorAll('a[href], img[src], link[href]')]) {
          const address = a.href || a.src;
          const r = await fetch(address, { method: 'HEAD' });
          if (!r.ok) out.push(`${address}: ${r.status}`);
        }
        return out;
      });
      assert(broken.length === 0, `${p.path}: ${broken.join(', ')}`);
    }
    for (const paper of ['a4', 'letter']) {
      const r = await page.request.get(`${url}/cards/tovenra-cards-${paper}.pdf`);
      const head = (await r.body()).subarray(0, 5).toString();
      assert(r.headers()['content-type'] === 'application/pdf' && head === '%PDF-', `${paper} sheet: ${r.headers()['content-type']} ${show(head)}`);
    }
  } finally {
    await context.close();
  }
});

// The game's settings name the addresses its links open. Pointed at the bundle's own origin
// (as deploying it does), each one is a page of the bundle; here the test reads them from
// what the game opened when its buttons were tapped.
test('a whole game to game over, and the links open the expected addresses', async ({ browser, url }) => {
  // Some two thousand frames: on the small screen software WebGL draws them quickly.
  const game = await openGame(browser, url, { viewport: lightScreen.viewport });
  try {
    await startPlaying(game);
    const dump = await game.dump();
    const titleButtons = dump.objects.find((o) => o.components.some((c) => c.type === 'TitleButtonManager'));
    assert(titleButtons, 'the title has no TitleButtonManager with its four buttons');
    const rect = screenRectOf(dump, titleButtons.path + '/0_START');
    assert(rect, 'the start button is not on screen');

    // The links first, from the title.
    for (const [button, expected] of [['1_RULE', /\/blogs\/rules\/tovenra-en$/], ['2_PRINT', /\/open\?id=[\w-]+$/], ['3_PRIVACY_PROICY', /\/pages\/privacy-policy$/]]) {
      const popup = game.page.waitForEvent('popup');
      await tapObject(game, titleButtons.path + '/' + button);
      const opened = (await game.dump()).opened.at(-1);
      assert(expected.test(opened), `${button} opened ${show(opened)}`);
      await (await popup).close();
    }

    await tapObject(game, titleButtons.path + '/0_START');
    await game.waitFor('the main game after the start button', () => window.tovenra.dump().scene === 'MainGame');
    const flat = [{ x: 0, y: 0, z: G }];
    const hardShake = [{ x: 4 * G, y: 0, z: G }, { x: -4 * G, y: 0, z: G }];
    let failedOnce = false;
    for (let step = 0; step < 400; step++) {
      const d = await game.dump();
      const round = component(d, d.objects.find((o) => o.components.some((c) => c.type === 'MainGameManager')).path, 'MainGameManager');
      const state = round.fields.state;
      if (state === 'GameEnd') break;
      const active = (ref) => d.objects.find((o) => o.path === ref)?.active;
      if (state === 'Shake') {
        // Lie still until the check button comes, then check.
        if (active(round.fields.btnCheck)) await tapObject(game, round.fields.btnCheck);
        else await game.hold(flat, 20);
      } else if (state === 'Check' && active(round.fields.btnSuccess) && active(round.fields.btnFailure)) {
        // One failed guess on the way, then every guess right.
        await tapObject(game, failedOnce ? round.fields.btnSuccess : round.fields.btnFailure);
        failedOnce = true;
      } else if (state === 'Failure') {
        await game.hold(hardShake, 20);
        await game.hold(flat, 160);  // the round fades back after 2.5 s
      } else if (state === 'Success') {
        await game.hold([{ x: 0, y: 0, z: -G }], 40);  // turned face down
      } else if (state === 'FaceDown') {
        await game.hold(flat, 40);  // and face up again
      } else {
        await game.frames(5);
      }
    }
    const end = await game.dump();
    const message = end.objects.flatMap((o) => o.components).find((c) => c.type === 'Message');
    const text = end.objects.find((o) => o.path === message?.fields.textField)?.components.find((c) => c.type === 'Text')?.fields.text;
    assert(text === '- Game Over -\nOpen the Menu', 'at the end the message line says ' + show(text));
    game.checkNoProblems();
  } finally {
    await game.close();
  }
});

// Where a button lies on the screen, in the canvas's drawing-buffer pixels [x, y, width,
// height] from the top left (the dump lists the buttons of the last layout); null when it
// is not on screen.
function screenRectOf(dump, path) {
  const rect = dump.buttons?.find((b) => b.path === path)?.rect;
  return Array.isArray(rect) && rect.length === 4 ? rect : null;
}

// Taps the middle of a UI object as a finger would.
async function tapObject(game, path) {
  const rect = screenRectOf(await game.dump(), path);
  assert(rect, `no screen rectangle for ${path}`);
  const ratio = await game.page.evaluate(() => window.devicePixelRatio);
  await game.page.touchscreen.tap((rect[0] + rect[2] / 2) / ratio, (rect[1] + rect[3] / 2) / ratio);
  await game.frames(3);
}

registerPartyCases(test, { openGame, startPlaying, assert, show, tapObject, screenRectOf, G, userAgents });
registerOfflineCases(test, { openGame, assert, show, root, startServer });
registerBundleCases(test, { root, openGame, startPlaying, newPhoneContext, assert, show });

// ------------------------------------------------------------ runner

const server = await startServer(root);
const url = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
console.log(`browser: serving ${root} at ${url}; chromium ${browser.version()}`);

// Each case gets its own contexts; a few run side by side (pacing waits through twenty
// seconds of game time), not so many that software WebGL starves the display refresh the
// pacing case measures. They report in order.
const jobs = Math.max(1, Number(process.env.BROWSER_TEST_JOBS ?? 3));
if (process.env.BROWSER_TEST_ONLY) cases.splice(0, cases.length, ...cases.filter((c) => c.name.includes(process.env.BROWSER_TEST_ONLY)));
// A case may `note` what it could not judge on this machine; the notes print with its result.
async function runCase(c) {
  const started = Date.now();
  const notes = [];
  try {
    await c.run({ browser, url, note: (text) => notes.push(text) });
    return { ok: true, ms: Date.now() - started, notes };
  } catch (e) {
    return { ok: false, ms: Date.now() - started, notes, error: String(e?.message ?? e) };
  }
}
const settle = [];
const outcomes = cases.map(() => new Promise((resolve) => settle.push(resolve)));
let nextCase = 0;
for (const [i, c] of cases.entries()) if (c.alone) settle[i](await runCase(c));
const worker = async () => {
  while (nextCase < cases.length) {
    const i = nextCase++;
    if (!cases[i].alone) settle[i](await runCase(cases[i]));
  }
};
const workers = Array.from({ length: jobs }, worker);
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
  for (const text of outcome.notes) console.log(`     note: ${text}`);
}
await Promise.all(workers);
await browser.close();
server.close();
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exitCode = failed ? 1 : 0;
