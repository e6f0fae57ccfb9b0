// The service worker keeps the whole bundle, so the game starts again without a network
// once it has been opened (sw.js, written by the build with the bundle's file lists): what
// the game starts with as it installs, the rest once the game has drawn, when this page
// asks for it. This file starts the game (tovenra.js) when its files can be had once only:
// - a page the worker already controls starts at once, from the worker's cache; once the
//   game has loaded the worker looks for a new version;
// - on a first visit the worker is registered first and the game starts once the worker
//   has taken the page over, so the game's large files come from what the worker
//   downloaded, even from a host that lets the browser cache nothing;
// - where the worker cannot be had (no support, no https, an install that failed, a
//   version waiting behind another tab, a forced reload past it) the game starts from the
//   network.
// When a version cannot be kept for offline play the worker says why, and the page shows it.
'use strict';
(() => {
  const page = window.TovenraPage;
  let started = false;
  // The browser asks for the tab's icon past the page's own cache: named at once, it would
  // download the logo's file a second time on a first visit, before the worker holds it.
  const showIcon = () => {
    const icon = document.querySelector('link[rel=icon]');
    icon.type = 'image/png';
    icon.setAttribute('sizes', '192x192');
    icon.href = 'icons/icon-192.png';
  };
  // tovenra.js asks for the code and the data only once it runs: asked for beside it, they
  // arrive while it is fetched and compiled. The page's head asked already where the worker
  // controlled the page.
  const preload = (file) => {
    if (document.querySelector(`link[rel=preload][href="${file}"]`)) return;
    const link = document.createElement('link');
    link.rel = 'preload';
    link.as = 'fetch';
    link.crossOrigin = 'anonymous';  // as the loader's fetch and XHR ask
    link.href = file;
    document.head.appendChild(link);
  };
  const startGame = () => {
    if (started) return;
    started = true;
    showIcon();
    preload('tovenra.wasm');
    preload('tovenra.data');
    const script = document.createElement('script');
    script.src = 'tovenra.js';
    script.async = false;  // after tovenra-dev.js, where dev_files.js added it
    document.body.appendChild(script);
  };
  const workers = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  if (!workers) {
    startGame();
    return;
  }
  workers.addEventListener('message', (event) => {
    if (event.data?.type === 'tovenra-offline-failed') page.showNotice(page.text.offlineFailed(event.data.reason));
  });
  workers.startMessages();
  // The rest of the version downloads once the game no longer waits for the network.
  window.addEventListener('tovenra-first-frame', () => {
    workers.ready.then((registration) => registration.active?.postMessage({ type: 'tovenra-keep-rest' }));
  }, { once: true });
  const unavailable = (e) => console.warn('offline play unavailable: ' + e.message);

  if (workers.controller) {
    startGame();
    // Registering again what is registered looks for nothing new: update() does.
    const register = () => workers.register('sw.js').then((registration) => registration.update()).catch(unavailable);
    if (window.tovenra) register();
    else window.addEventListener('tovenra-ready', register, { once: true });
    return;
  }
  // The page's head registered the worker already (so that its install began before the
  // page's scripts had loaded); this joins that registration.
  workers.register('sw.js').then((registration) => {
    // A worker still activating is about to take the page over: the game waits for it.
    const worker = registration.installing || registration.waiting || (registration.active?.state === 'activating' ? registration.active : null);
    if (!worker) {
      startGame();  // already active: it took the page over, or the page was reloaded past it
      return;
    }
    // Installed but waiting means an older version still has a tab: it will not take
    // this page over while that tab is open. Activated without taking the page over means
    // the page was reloaded past it.
    const decide = () => {
      if (workers.controller || worker.state === 'redundant' || worker.state === 'activated' ||
          (worker.state === 'installed' && registration.active)) {
        startGame();
      }
    };
    worker.addEventListener('statechange', decide);
    workers.addEventListener('controllerchange', decide);
    decide();
  }, (e) => {
    unavailable(e);
    startGame();
  });
})();
