// The start overlay: shown while the game loads, then a tap to play. That tap is the user
// gesture browsers want before they play sound (and iOS before it asks for motion), so it
// unlocks audio, keeps the screen awake and asks for the sensor. Where the sensor is
// refused or absent the overlay says so plainly and offers the on-screen buttons; on a
// device's first run it asks for the phone to lie face up once, to check the sensor's sign.
'use strict';
(() => {
  const page = window.TovenraPage;
  const cSensorWaitMs = 1500;
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('overlay-text');
  const hint = document.getElementById('overlay-hint');
  const action = document.getElementById('overlay-action');
  const skip = document.getElementById('overlay-skip');

  function show({ text, hintText = '', actionText = null, onAction = null, skipText = null, onSkip = null }) {
    message.textContent = text;
    hint.textContent = hintText;
    action.hidden = !actionText;
    action.textContent = actionText || '';
    action.onclick = onAction;
    skip.hidden = !skipText;
    skip.textContent = skipText || '';
    skip.onclick = onSkip;
  }

  function play() {
    overlay.hidden = true;
    window.tovenra.setDrawing(true);
    window.dispatchEvent(new Event('tovenra-playing'));
  }

  function offerButtons(text) {
    show({
      text,
      actionText: page.text.playWithButtons,
      onAction: () => {
        page.motionButtons.show();
        play();
      },
    });
  }

  function checkSignThenPlay() {
    const stop = page.motion.checkSign(() => play());
    show({
      text: page.text.layFlat,
      hintText: page.text.layFlatWhy,
      skipText: page.text.skip,
      onSkip: () => {
        stop();
        play();
      },
    });
  }

  async function start() {
    // All of this must start inside the tap's handler, before any await.
    page.screenLock.start();
    const access = page.motion.request();
    page.audio.start();
    page.wakeLock.start();
    window.tovenra.setDrawing(false);
    show({ text: page.text.checkingSensor });
    const state = await access;
    if (state === 'denied') return offerButtons(page.text.motionRefused);
    if (state === 'failed') return offerButtons(page.text.motionFailed);
    if (state === 'unavailable' || !(await page.motion.waitForSensor(cSensorWaitMs))) {
      return offerButtons(page.text.motionAbsent);
    }
    if (page.motion.storedSign() === null) return checkSignThenPlay();
    play();
  }

  show({ text: page.text.loading });
  let loading = true;
  window.addEventListener('tovenra-loading', (e) => {
    if (loading) message.textContent = e.detail;
  });
  window.addEventListener('tovenra-ready', () => {
    loading = false;
    show({ text: '', hintText: page.text.startHint, actionText: page.text.tapToPlay, onAction: start });
  });
  window.addEventListener('tovenra-failed', (e) => {
    loading = false;
    show({ text: e.detail });
    overlay.hidden = false;
  });
})();
