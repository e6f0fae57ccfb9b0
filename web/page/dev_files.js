// An address that names a scene is a developer's: the development scenes' files come too
// (tovenra-dev.js adds them to the game's file system before main() runs, so it must run
// before tovenra.js: the parser runs it here, before offline.js starts the game). A player's
// visit never downloads them.
'use strict';
if (new URLSearchParams(window.location.search).has('scene')) {
  document.write('<script src="tovenra-dev.js"></script>');
}
