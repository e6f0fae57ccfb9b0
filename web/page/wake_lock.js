// Keeps the screen on while playing: the phone lies still on the table for long stretches
// of a game. The browser drops the lock whenever the page is hidden, so it is asked for
// again each time the page comes back. Where there is no Screen Wake Lock nothing is done.
'use strict';
(() => {
  let wanted = false;
  let lock = null;
  async function acquire() {
    if (!wanted || lock || !('wakeLock' in navigator) || document.visibilityState !== 'visible') return;
    try {
      lock = await navigator.wakeLock.request('screen');
      lock.addEventListener('release', () => { lock = null; });
    } catch (e) {
      // Refused (battery saver, a policy): the game still plays, the screen may dim.
      console.info('wake lock refused: ' + e.message);
    }
  }
  document.addEventListener('visibilitychange', acquire);
  window.TovenraPage.wakeLock = {
    start() {
      wanted = true;
      acquire();
    },
    held: () => lock !== null,
  };
})();
