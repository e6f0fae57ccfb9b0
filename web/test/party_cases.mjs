// Browser cases for a phone at a party: a turned (landscape) phone keeps every control
// thumb-sized, the on-screen motion buttons and the pages' links are tall enough to hit,
// and a correct guess and a failure ask the phone to vibrate. Each judges by game frames
// and the game's own dump, never by wall-clock budgets.
//   registerPartyCases(test, { openGame, startPlaying, assert, show, tapObject, screenRectOf, G, userAgents })

const cThumb = 44;  // CSS pixels

export function registerPartyCases(test, helpers) {
  const { openGame, startPlaying, assert, show, tapObject, screenRectOf, G, userAgents } = helpers;
  const flat = [{ x: 0, y: 0, z: G }];

  // The pressable buttons of the last layout that are smaller than a thumb, in CSS pixels.
  async function smallButtons(game) {
    const dump = await game.dump();
    const ratio = await game.page.evaluate(() => window.devicePixelRatio);
    return dump.buttons
      .filter((b) => b.pressable && (b.rect[2] / ratio < cThumb || b.rect[3] / ratio < cThumb))
      .map((b) => `${b.path} ${(b.rect[2] / ratio).toFixed(1)} x ${(b.rect[3] / ratio).toFixed(1)}`);
  }

  // Frames until `done(dump)` holds, at most `limit` frames of the game.
  async function untilDump(game, done, limit = 600) {
    for (let waited = 0; waited < limit; waited += 5) {
      const dump = await game.dump();
      if (done(dump)) return dump;
      await game.frames(5);
    }
    throw new Error('not reached within ' + limit + ' frames');
  }
  const round = (dump) => dump.objects.flatMap((o) => o.components).find((c) => c.type === 'MainGameManager')?.fields;
  const pressable = (dump, path) => dump.buttons.some((b) => b.path === path && b.pressable);

  for (const viewport of [{ width: 844, height: 390 }, { width: 740, height: 360 }]) {
    test(`a turned phone (${viewport.width}x${viewport.height}): every control of the title, the game and the menu is thumb-sized`, async ({ browser, url }) => {
      const game = await openGame(browser, url, { viewport });
      try {
        await startPlaying(game);
        await game.frames(3);
        const title = await smallButtons(game);
        assert(title.length === 0, 'title: ' + show(title));
        const start = (await game.dump()).buttons.find((b) => b.path.endsWith('/0_START'));
        assert(start, 'no start button on screen');
        await tapObject(game, start.path);
        const playing = await untilDump(game, (d) => d.scene === 'MainGame' && round(d)?.state === 'Shake');
        const inGame = await smallButtons(game);
        assert(inGame.length === 0, 'game: ' + show(inGame));
        await tapObject(game, round(playing).btnMenu);
        await untilDump(game, (d) => d.buttons.some((b) => b.path.endsWith('/Close') && b.pressable), 30);
        const menu = await smallButtons(game);
        assert(menu.length === 0, 'menu: ' + show(menu));
        game.checkNoProblems();
      } finally {
        await game.close();
      }
    });
  }

  test('the on-screen motion buttons and the pages\' links are at least 44 px tall', async ({ browser, url }) => {
    const game = await openGame(browser, url, { userAgent: userAgents.iphone, maxTouchPoints: 5, permission: 'denied' });
    try {
      const page = game.page;
      await game.waitForSelector('the start button', '#overlay-action:not([hidden])');
      await game.tapStart();
      await game.waitFor('the message that motion is not allowed', () => /not allowed/.test(document.getElementById('overlay-text').textContent));
      await game.tapStart();  // play with the buttons
      await game.waitForSelector('the on-screen motion buttons', '#motion-buttons', { state: 'visible' });
      for (const id of ['#motion-shake', '#motion-turn']) {
        const box = await page.locator(id).boundingBox();
        assert(box && box.height >= cThumb && box.width >= cThumb, `${id}: ${show(box)}`);
      }
      for (const path of ['/blogs/rules/tovenra-en/', '/blogs/rules/tovenra-ja/', '/pages/privacy-policy/', '/open/?id=tovenra-card-sheet']) {
        await page.goto(url + path);
        const short = await page.evaluate((thumb) => [...document.querySelectorAll('nav a')]
          .map((a) => ({ text: a.textContent, height: a.getBoundingClientRect().height }))
          .filter((a) => a.height < thumb), cThumb);
        assert(short.length === 0, `${path}: ${show(short)}`);
      }
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  });

  test('a correct guess vibrates briefly, a failure longer', async ({ browser, url }) => {
    const game = await openGame(browser, url, { path: '/index.html?scene=MainGame', viewport: { width: 180, height: 320 } });
    try {
      await game.page.evaluate(() => {
        window.vibrations = [];
        Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (ms) => { window.vibrations.push(ms); return true; } });
      });
      await startPlaying(game);
      const vibrations = () => game.page.evaluate(() => window.vibrations);
      const check = async () => {
        await game.sense(flat);
        const d = await untilDump(game, (dump) => round(dump)?.state === 'Shake' && pressable(dump, round(dump).btnCheck));
        await tapObject(game, round(d).btnCheck);
        return untilDump(game, (dump) => pressable(dump, round(dump).btnSuccess), 30);
      };
      let d = await check();
      assert((await vibrations()).length === 0, 'vibrated before any guess: ' + show(await vibrations()));
      await tapObject(game, round(d).btnSuccess);
      await untilDump(game, (dump) => round(dump).state === 'Success', 30);
      assert(show(await vibrations()) === show([40]), 'after a correct guess: ' + show(await vibrations()));
      await game.hold([{ x: 0, y: 0, z: -G }], 40);  // turned face down
      await game.sense(flat);
      d = await check();
      await tapObject(game, round(d).btnFailure);
      await untilDump(game, (dump) => round(dump).state === 'Failure', 30);
      assert(show(await vibrations()) === show([40, 250]), 'after a failure: ' + show(await vibrations()));
      assert(screenRectOf(await game.dump(), round(d).btnMenu), 'the menu button left the screen');
      game.checkNoProblems();
    } finally {
      await game.close();
    }
  });
}
