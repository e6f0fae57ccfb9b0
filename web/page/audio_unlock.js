// Sound in a phone's browser. Audio stays suspended until a user gesture, and the
// toolchain's OpenAL resumes its context on touchstart, which is not a gesture on phones;
// so the page keeps every audio context the game makes and resumes them from taps and keys:
// every one, not only the first, as iOS suspends audio again after a call or a lock. The
// game makes its context after its first frame, so one may come after the start tap: it is
// resumed as it is made (the tap's activation lets it run).
// While the tab is hidden the game's frames stop, so its sound stops too, and comes back
// with them. Where the browser allows it, sound plays through the iPhone's silent switch.
'use strict';
(() => {
  const page = window.TovenraPage;
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Native = window[name];
    if (typeof Native !== 'function') continue;
    window[name] = class extends Native {
      constructor(...args) {
        super(...args);
        contexts.push(this);
        this.addEventListener('statechange', updateBanner);
        if (started) resume();
      }
    };
  }

  // Safari 17 and later: 'playback' is music, heard with the silent switch on.
  if (navigator.audioSession) {
    try { navigator.audioSession.type = 'playback'; } catch { /* older draft of the API */ }
  }

  let started = false;  // the player has tapped to play
  const banner = document.getElementById('sound-banner');
  banner.textContent = page.text.soundOff;
  function blocked() {
    return contexts.some((c) => c.state !== 'running' && c.state !== 'closed');
  }
  function updateBanner() {
    banner.hidden = !(started && document.visibilityState === 'visible' && blocked());
  }

  function resume() {
    if (document.visibilityState !== 'visible') return;
    for (const c of contexts) {
      if (c.state !== 'running' && c.state !== 'closed') c.resume().then(updateBanner, updateBanner);
    }
  }
  for (const event of ['click', 'touchend', 'keydown']) document.addEventListener(event, resume, true);

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') {
      resume();
    } else {
      for (const c of contexts) if (c.state === 'running') c.suspend().catch(() => {});
    }
    updateBanner();
  });

  page.audio = {
    contexts,
    // From the start tap: resumes what the game has made so far, and from then on says so
    // when sound is blocked.
    start() {
      started = true;
      resume();
      setTimeout(updateBanner, 500);
    },
    blocked,
  };
})();
