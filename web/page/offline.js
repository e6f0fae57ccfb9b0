// The service worker keeps the whole bundle, so the game starts again without a network
// once it has been opened (sw.js, written by the build with the bundle's file lists): what
// the game starts with as it installs, the rest once the game has drawn, when this page
// asks for it. This file starts the game (tovenra.js) with each of its files downloaded once:
// - a page the worker already controls starts at once, from the worker's cache; once the
//   game has loaded the worker looks for a new version;
// - a page no worker controls yet (a first visit, or a forced reload past the worker) starts
//   at once from the files its head downloaded (game_download.js), and hands them to an
//   installing worker once the game has drawn, so even a host that lets the browser cache
//   nothing sends each large file once;
// - where no worker can be had (no support, no https) the game starts from the network.
// When a version cannot be kept for offline play the worker says why, and the page shows it.
'use strict';
(() => {
  const page = window.TovenraPage;
  // The browser asks for the tab's icon past the page's own cache: named before the worker
  // holds it, it would download the logo's file once more on a first visit.
  let iconShown = false;
  const showIcon = () => {
    if (iconShown) return;
    iconShown = true;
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
    if (window.TovenraDownloads) {
      page.startFromDownloads();
      return;
    }
    preload('tovenra.wasm');
    preload('tovenra.data');
    const script = document.createElement('script');
    script.src = 'tovenra.js';
    script.async = false;  // after tovenra-dev.js, where dev_files.js added it
    document.body.appendChild(script);
  };
  const workers = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  if (!workers) {
    showIcon();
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
    showIcon();
    startGame();
    // Registering again what is registered looks for nothing new: update() does.
    const register = () => workers.register('sw.js').then((registration) => registration.update()).catch(unavailable);
    if (window.tovenra) register();
    else window.addEventListener('tovenra-ready', register, { once: true });
    return;
  }
  startGame();
  // The page's head registered the worker already (so that its install began before the
  // page's scripts had loaded); this joins that registration. The icon waits for the worker
  // to take the page over, or for an install that will not.
  workers.addEventListener('controllerchange', showIcon, { once: true });
  workers.register('sw.js').then((registration) => {
    const worker = registration.installing;
    if (!worker) {
      showIcon();
      return;
    }
    worker.addEventListener('statechange', () => {
      // Waiting behind a tab of the version before, it takes no page over for now.
      if (worker.state === 'redundant' || (worker.state === 'installed' && registration.active)) showIcon();
    });
  }, (e) => {
    unavailable(e);
    showIcon();
  });
})();
