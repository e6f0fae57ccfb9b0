// A file of the game that does not arrive: the start overlay names it, instead of waiting
// for ever. A script or style the server does not have fails as an element (seen only while
// capturing); the data package's loader throws as its download fails ("NetworkError for:
// tovenra.data" when the connection breaks off, "Not Found : http://.../tovenra.data" for a
// status other than 200), and nothing else would catch that.
'use strict';
(() => {
  const page = window.TovenraPage;
  let reported = false;
  const fail = (file) => {
    if (reported) return;
    reported = true;
    window.dispatchEvent(new CustomEvent('tovenra-failed', { detail: page.text.fileMissing(file) }));
  };
  // For the files the page downloads itself (page/game_download.js).
  page.fileMissing = fail;
  const fileOf = (address) => {
    try {
      return new URL(address, window.location.href).pathname.split('/').pop() || address;
    } catch {
      return address;
    }
  };
  window.addEventListener('error', (e) => {
    const element = e.target;
    if (element instanceof HTMLScriptElement && element.src) fail(fileOf(element.src));
    else if (element instanceof HTMLLinkElement && element.rel === 'stylesheet') fail(fileOf(element.href));
  }, true);
  window.addEventListener('error', (e) => {
    const m = /^(?:Uncaught )?Error: (?:NetworkError for: (\S+)|.* : (\S+\.data))$/.exec(e.message || '');
    if (m) fail(fileOf(m[1] || m[2]));
  });
})();
