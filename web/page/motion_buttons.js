// The phone's motion from two on-screen buttons, for a device whose sensor is refused or
// absent: hold Shake to shake the phone hard, tap Turn over to lay it face down or face up
// again. The game's engine turns them into the readings a phone would give.
'use strict';
(() => {
  const page = window.TovenraPage;
  const bar = document.getElementById('motion-buttons');
  const shake = document.getElementById('motion-shake');
  const turn = document.getElementById('motion-turn');
  shake.textContent = page.text.shake;
  turn.textContent = page.text.turnOver;

  let held = false;
  let faceDown = false;
  const setHeld = (value) => {
    if (held === value) return;
    held = value;
    shake.classList.toggle('held', held);
    window.tovenra.pressMotionButtons(held, false);
  };
  shake.addEventListener('pointerdown', (e) => {
    shake.setPointerCapture(e.pointerId);
    setHeld(true);
  });
  for (const event of ['pointerup', 'pointercancel', 'lostpointercapture']) shake.addEventListener(event, () => setHeld(false));
  turn.addEventListener('click', () => {
    faceDown = !faceDown;
    turn.textContent = faceDown ? page.text.faceDown : page.text.turnOver;
    turn.classList.toggle('held', faceDown);
    window.tovenra.pressMotionButtons(held, true);
  });
  // A hidden page gets no pointerup: let go of the shake.
  document.addEventListener('visibilitychange', () => setHeld(false));

  page.motionButtons = {
    show() {
      window.tovenra.useMotionButtons();
      bar.hidden = false;
    },
  };
})();
