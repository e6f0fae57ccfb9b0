// An address that names a scene is a developer's: the development scenes' files come too
// (tovenra-dev.js adds them to the game's file system before main() runs, so it must run
// before tovenra.js). Scripts added with async off run in the order they were added, and
// this one is added before offline.js adds tovenra.js; where the page runs tovenra.js from
// its own download, it waits for devFilesLoaded. A player's visit never downloads them.
'use strict';
window.TovenraPage.devFilesLoaded = Promise.resolve();
if (new URLSearchParams(window.location.search).has('scene')) {
  const script = document.createElement('script');
  script.src = 'tovenra-dev.js';
  script.async = false;
  // Settles either way: load_errors.js names a file that did not arrive.
  window.TovenraPage.devFilesLoaded = new Promise((resolve) => {
    script.addEventListener('load', resolve);
    script.addEventListener('error', resolve);
  });
  document.body.appendChild(script);
}
