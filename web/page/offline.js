// The service worker keeps the whole bundle, so the game starts again without a network
// once it has been opened (sw.js, written by the build with the bundle's file list). It is
// registered once the game has loaded, so that it finds the large files in the browser's
// cache instead of downloading them a second time.
'use strict';
if ('serviceWorker' in navigator && window.isSecureContext) {
  const register = () => {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline play unavailable: ' + e.message));
  };
  if (window.tovenra) {
    register();
  } else {
    window.addEventListener('tovenra-ready', register, { once: true });
  }
}
