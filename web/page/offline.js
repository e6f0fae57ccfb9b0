// The service worker keeps the whole bundle, so the game starts again without a network
// once it has been opened (sw.js, written by the build with the bundle's file list).
'use strict';
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline play unavailable: ' + e.message));
  });
}
