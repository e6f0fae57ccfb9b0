// The page is the game: no scrolling, pinch or double-tap zoom, text selection or long-press
// menu while playing. The start overlay may scroll its own text on a tiny screen.
'use strict';
(() => {
  const prevent = (e) => e.preventDefault();
  document.addEventListener('touchmove', (e) => {
    if (!(e.target instanceof Element && e.target.closest('.scrolls'))) e.preventDefault();
  }, { passive: false });
  for (const event of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart']) {
    document.addEventListener(event, prevent, { passive: false });
  }
})();
