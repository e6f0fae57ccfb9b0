// Keeps a phone upright: on the start tap (a user gesture, which both calls need) the page
// asks for full screen and then for the portrait orientation lock. Many browsers allow
// neither (iPhone Safari, desktops, embedded views); the game then runs as it is, its
// landscape layout still thumb-sized. Only touch devices are asked: a desktop window should
// not jump to full screen.
'use strict';
(() => {
  const touch = () => navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;

  function start() {
    const root = document.documentElement;
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!touch() || !enter || document.fullscreenElement) return;
    let entered;
    try {
      entered = Promise.resolve(enter.call(root, { navigationUI: 'hide' }));
    } catch (e) {
      entered = Promise.reject(e);
    }
    entered
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
      .catch((e) => console.info('screen lock: ' + (e && e.message)));
  }

  window.TovenraPage.screenLock = { start };
})();
