// The page's side of the game: the Module object the generated loader reads as it starts
// (so it must exist before tovenra.js runs), the log routing, and window.tovenra, what the
// page, its tests and the benchmarks may ask of or tell the running game.
'use strict';
(() => {
  const page = window.TovenraPage;
  const status = document.getElementById('status');
  page.setStatus = (text) => { status.textContent = text; };
  // A notice stays after the first frame, which clears the loading status.
  let notice = '';
  page.showNotice = (text) => {
    notice = text;
    page.setStatus(text);
  };

  // The page made the canvas's WebGL context already (index.html), as soon as it existed.
  const canvas = document.getElementById('canvas');

  var Module = {
    canvas,
    print: (text) => console.log(text),
    // The debug log writes every line to stderr, prefixing warnings and errors; its
    // unprefixed lines are information. The toolchain's own failures are errors too.
    printErr: (text) => {
      if (/^error: |^Aborted|^exception|^Uncaught|RuntimeError/.test(text)) console.error(text);
      else if (/^warning: /.test(text)) console.warn(text);
      else console.info(text);
    },
    // The loader reports the data download as "Downloading data... (done/total)"; the start
    // overlay shows it.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (!m || !(Number(m[2]) > 0)) return;
      const percent = Math.floor((100 * Number(m[1])) / Number(m[2]));
      window.dispatchEvent(new CustomEvent('tovenra-loading', { detail: page.text.downloading(percent) }));
    },
    // After main(): the game and its platform exist from here on.
    postRun: [() => {
      window.tovenra = {
        dump: () => JSON.parse(Module.ccall('tovenra_dump', 'string', [], [])),
        motion: () => JSON.parse(Module.ccall('tovenra_motion', 'string', [], [])),
        setFaceUpSign: (sign) => Module._tovenra_set_face_up_sign(sign),
        useMotionButtons: () => Module._tovenra_use_motion_buttons(),
        pressMotionButtons: (shakeHeld, turnOver) => Module._tovenra_press_motion_buttons(shakeHeld ? 1 : 0, turnOver ? 1 : 0),
        setDrawing: (drawing) => Module._tovenra_set_drawing(drawing ? 1 : 0),
        // Game frames run so far, and the milliseconds the latest took to run and draw.
        framesRun: () => Module.framesRun || 0,
        lastFrameWorkMs: () => Module.lastFrameWorkMs,
      };
      // A canvas answers for WebGL 2 only if it holds such a context: the game could not
      // make one when this is null.
      if (!Module.canvas.getContext('webgl2')) page.setStatus(page.text.noGraphics);
      window.dispatchEvent(new Event('tovenra-ready'));
    }],
    onAbort: (what) => {
      window.dispatchEvent(new CustomEvent('tovenra-failed', { detail: page.text.failed(String(what)) }));
    },
  };
  window.Module = Module;

  window.addEventListener('tovenra-first-frame', () => {
    Module.canvas.classList.add('drawn');
    page.setStatus(notice);
  });
  Module.canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    page.setStatus(page.text.graphicsLost);
  });
})();
