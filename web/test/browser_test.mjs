// Loads the browser bundle in headless Chromium and drives it as a phone would, on a
// phone-sized touch screen: boot, WebGL 2, the start overlay and sound, the motion sensor
// (granted, refused, absent, the wrong way round) and the on-screen buttons, the wake
// lock, a hidden tab, offline play, the pages behind the links, the language, pacing, and
// a whole game.
//   node web/test/browser_test.mjs [dir]     (default: build/web/dist; build it first)
//   BROWSER_TEST_ONLY=text runs the cases whose names hold it; BROWSER_TEST_JOBS=n at once.
// Every case also fails on a page error or a console error.
import path from 'node:path';
import { chromium } from 'playwright-core';
import { defaultRoot, startServer } from './serve.mjs';
import { registerPartyCases } from './party_cases.mjs';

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

// Stands in for the phone around the page, before any of its scripts run: Safari's motion
// permission prompt (`permission`: 'granted' or 'denied'; none where the browser has no
// prompt), a sensor that sends a reading (or each of a list in turn) once per display
// refresh, a Screen Wake Lock that counts its requests, and a tab that can be hidden.
function phoneInitScript({ maxTouchPoints, permission, faceUpSign, wakeLock, audioBlocked }) {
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
  // A hidden tab gets no display refreshes; they resume after the page has been told it is
  // visible again, as in browsers.
  // Headless Chromium plays sound without a gesture; phones wait for the first tap. A context
  // starts suspended until the page has had one, and resumes only inside one, and never
  // while `window.audioBlocked` (a phone that refuses sound to the page).
  window.audioBlocked = Boolean(audioBlocked);
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Native = window[name];
    if (typeof Native !== 'function') continue;
    window[name] = class extends Native {
      constructor(...args) {
        super(...args);
        if (!navigator.userActivation.hasBeenActive) super.suspend();
      }
      resume() {
        return navigator.userActivation.isActive && !window.audioBlocked ? super.resume() : Promise.resolve();
      }
    };
  }

  let hidden = false;
  let held = [];
  const nativeFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => nativeFrame((now) => (hidden ? held.push(callback) : callback(now)));
  Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
  Object.defineProperty(Document.prototype, 'hidden', { get: () => hidden });
  window.setTabHidden = (value) => {
    hidden = value;
    document.dispatchEvent(new Event('visibilitychange'));
    if (!hidden) {
      const resumed = held;
      held = [];
      for (const callback of resumed) nativeFrame(callback);
    }
  };
}

async function openGame(browser, url, {
  userAgent = userAgents.android, locale = 'en-US', maxTouchPoints, permission, faceUpSign = 1, wakeLock = false, audioBlocked = false,
  viewport = { width: 390, height: 844 }, context: shared, path = '/index.html',
} = {}) {
  const context = shared ?? await browser.newContext({ userAgent, locale, viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  await context.addInitScript(phoneInitScript, { maxTouchPoints, permission, faceUpSign, wakeLock, audioBlocked });

  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
    if (/streaming compile failed|falling back to ArrayBuffer/i.test(m.text())) problems.push('wasm MIME type: ' + m.text());
  });
  await page.goto(url + path);
  await page.waitForFunction(() => window.tovenra && window.tovenra.dump() !== null, null, { timeout: 30000 });

  const game = {
    page,
    context,
    dump: () => page.evaluate(() => window.tovenra.dump()),
    motion: () => page.evaluate(() => window.tovenra.motion()),
    // Resolves once `frames` more game frames have run.
    frames: async (frames) => {
      const from = (await game.dump()).frame;
      await page.waitForFunction((until) => window.tovenra.dump().frame >= until, from + frames, { timeout: 30000 });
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
    checkNoProblems: () => assert(problems.length === 0, problems.join('\n')),
    close: () => (shared ? page.close() : context.close()),
  };
  return game;
}

// Plays: the overlay's tap, with the phone lying face up so that the sensor is found.
async function startPlaying(game) {
  await game.sense([{ x: 0, y: 0, z: G }]);
  await game.page.waitForSelector('#overlay-action:not([hidden])');
  await game.tapStart();
  await game.page.waitForSelector('#overlay', { state: 'hidden', timeout: 10000 });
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

// Headless Chromium refreshes at about 60 Hz, so the game's idle rate (30 after twenty
// seconds lying still since the last shake) shows the pacer skipping every other refresh.
test('frames are paced to the target rate, which the game changes while running', async ({ browser, url }) => {
  const game = await openGame(browser, url, lightScreen);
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
        await game.page.waitForFunction(() => window.permissionRequests > 0);
        assert((await requests()) === 1, where(phone.name, 'permission') + `asked ${await requests()} times by the start tap`);
      }
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  }

  // A shake, then lying still again: the window's average rises above the shake threshold,
  // and the time without a shake starts from 0 once the shake has left the window.
  const game = await openGame(browser, url, lightScreen);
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

test('the start overlay: shown at once, its tap unlocks the sound and starts the title music', async ({ browser, url }) => {
  const game = await openGame(browser, url, { wakeLock: true });
  try {
    const page = game.page;
    await page.waitForSelector('#overlay-action:not([hidden])');
    const label = await page.textContent('#overlay-action');
    assert(label === 'Tap to play', 'start button: ' + show(label));
    const audio = () => page.evaluate(() => window.TovenraPage.audio.contexts.map((c) => c.state));
    const before = await audio();
    assert(before.length > 0 && before.every((s) => s === 'suspended'), 'audio before the tap: ' + show(before));
    assert((await page.evaluate(() => window.wakeLocks.requests)) === 0, 'a wake lock before the tap');

    await startPlaying(game);
    await page.waitForFunction(() => window.TovenraPage.audio.contexts.every((c) => c.state === 'running'), null, { timeout: 5000 });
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
    await page.waitForSelector('#sound-banner', { state: 'visible', timeout: 5000 });
    assert((await page.textContent('#sound-banner')) === 'Sound is off: tap here to turn it on', 'banner: ' + (await page.textContent('#sound-banner')));
    await game.frames(10);  // the game plays on meanwhile
    await page.evaluate(() => { window.audioBlocked = false; });
    await page.tap('#sound-banner');
    await page.waitForSelector('#sound-banner', { state: 'hidden', timeout: 5000 });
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
      await game.page.waitForSelector('#overlay-action:not([hidden])');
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
      await page.waitForSelector('#overlay-action:not([hidden])');
      await game.tapStart();
      await page.waitForFunction(() => document.getElementById('overlay-action').textContent === 'Play with buttons', null, { timeout: 5000 });
      const text = await game.overlayText();
      assert(c.says.test(text), `${c.name}: the message says ${show(text)}`);
      await game.tapStart();
      await page.waitForSelector('#motion-buttons', { state: 'visible' });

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
  const context = await browser.newContext({ userAgent: userAgents.android, viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    const flat = [{ x: 0.05, y: -0.03, z: -G }, { x: -0.04, y: 0.02, z: -G + 0.05 }];
    let game = await openGame(browser, url, { context, faceUpSign: null });
    await game.hold(flat);
    assert((await game.motion()).isFaceDown, 'before the check the guess for Android reads face up as face down');
    await game.page.waitForSelector('#overlay-action:not([hidden])');
    // Noisy readings while it is picked up do not settle the check.
    await game.sense([{ x: 3, y: 1, z: -8 }, { x: -2, y: 4, z: -11 }]);
    await game.tapStart();
    await game.page.waitForFunction(() => /face up/.test(document.getElementById('overlay-text').textContent));
    await game.page.waitForTimeout(800);
    assert(await game.overlayText() !== null, 'the check ended on noisy readings');
    await game.sense(flat);
    await game.page.waitForSelector('#overlay', { state: 'hidden', timeout: 5000 });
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
    await game.page.waitForSelector('#overlay', { state: 'hidden', timeout: 5000 });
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
    await page.waitForFunction(() => window.TovenraPage.audio.contexts.every((c) => c.state === 'running'));
    await game.frames(10);
    await page.evaluate(() => window.setTabHidden(true));
    await page.waitForFunction(() => window.TovenraPage.audio.contexts.every((c) => c.state === 'suspended'));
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
    await page.waitForTimeout(700);
    if (await page.evaluate(() => window.TovenraPage.audio.blocked())) {
      assert(await page.isVisible('#sound-banner'), 'sound stays off after coming back, and nothing says so');
      await page.tap('#sound-banner');
    }
    await page.waitForFunction(() => window.TovenraPage.audio.contexts.every((c) => c.state === 'running'));
    await page.waitForSelector('#sound-banner', { state: 'hidden' });
    await page.waitForFunction(() => window.wakeLocks.held === 1);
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
    const touch = (type, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: y === null ? [] : [{ x: 200, y }] });
    await touch('touchStart', 700);
    for (let y = 640; y >= 100; y -= 60) await touch('touchMove', y);
    await touch('touchEnd', null);
    await page.touchscreen.tap(200, 400);
    await page.touchscreen.tap(200, 400);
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
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    await game.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.tovenra && window.tovenra.dump() !== null, null, { timeout: 30000 });
    await page.waitForSelector('#overlay-action:not([hidden])');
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
    await game.page.waitForFunction(() => window.tovenra.dump().scene === 'MainGame', null, { timeout: 5000 });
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
async function runCase(c) {
  const started = Date.now();
  try {
    await c.run({ browser, url });
    return { ok: true, ms: Date.now() - started };
  } catch (e) {
    return { ok: false, ms: Date.now() - started, error: String(e?.message ?? e) };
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
}
await Promise.all(workers);
await browser.close();
server.close();
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exitCode = failed ? 1 : 0;
