// The phone's motion sensor as the page sees it: asking for it where the browser wants
// permission (iOS, from a tap only), finding out whether readings arrive at all (desktops
// and insecure pages send none, or empty ones), and the first-run check of its sign: with
// the phone lying face up, a browser following the standard reports z = +9.8 m/s², and some
// report -9.8. The result is kept per device and handed to the game on every start.
'use strict';
(() => {
  const G = 9.80665;
  const cSignKey = 'tovenra.faceUpSign';
  // Still and flat: every reading of the last cStillMs within these bounds.
  const cStillMs = 500;
  const cStillSamples = 8;
  const cLengthTolerance = 0.1 * G;
  const cFlatZ = 0.9 * G;
  const cZSpread = 0.1 * G;

  // Timed by the event's own stamp (the same clock as performance.now()): a busy page
  // handles readings late and in bunches, and the time of handling would misjudge stillness.
  const reading = (e) => {
    const a = e.accelerationIncludingGravity;
    if (!a || ![a.x, a.y, a.z].every((v) => typeof v === 'number' && Number.isFinite(v))) return null;
    const at = typeof e.timeStamp === 'number' && e.timeStamp > 0 ? e.timeStamp : performance.now();
    return { x: a.x, y: a.y, z: a.z, at };
  };

  function storedSign() {
    try {
      const value = Number(localStorage.getItem(cSignKey));
      return value === 1 || value === -1 ? value : null;
    } catch {
      return null;  // storage blocked (private mode): check again next time
    }
  }
  function storeSign(sign) {
    try { localStorage.setItem(cSignKey, String(sign)); } catch { /* see storedSign */ }
  }

  // Call from inside the tap's handler: iOS shows its prompt only there. Resolves to
  // 'granted', 'denied', 'unavailable' (no such event here) or 'failed'.
  function request() {
    if (typeof DeviceMotionEvent === 'undefined' || !window.isSecureContext) return Promise.resolve('unavailable');
    if (typeof DeviceMotionEvent.requestPermission !== 'function') return Promise.resolve('granted');
    return DeviceMotionEvent.requestPermission()
      .then((state) => (state === 'granted' ? 'granted' : 'denied'))
      .catch((e) => {
        console.warn('motion permission: ' + e.message);
        // Safari answers NotAllowedError when the request did not come from a gesture.
        return e && e.name === 'NotAllowedError' ? 'denied' : 'failed';
      });
  }

  // Resolves true at the first real reading, false when none came within `ms`.
  function waitForSensor(ms) {
    return new Promise((resolve) => {
      const done = (found) => {
        window.removeEventListener('devicemotion', onMotion);
        clearTimeout(timer);
        resolve(found);
      };
      const onMotion = (e) => { if (reading(e)) done(true); };
      const timer = setTimeout(() => done(false), ms);
      window.addEventListener('devicemotion', onMotion);
    });
  }

  // Watches for the phone lying still and flat, then keeps and applies the sign it reads.
  // Returns a function that stops watching.
  function checkSign(onDone) {
    const recent = [];
    const onMotion = (e) => {
      const r = reading(e);
      if (!r) return;
      recent.push(r);
      while (recent.length && r.at - recent[0].at > cStillMs) recent.shift();
      if (recent.length < cStillSamples || r.at - recent[0].at < cStillMs * 0.8) return;
      const zs = recent.map((s) => s.z);
      const flat = recent.every((s) => Math.abs(Math.hypot(s.x, s.y, s.z) - G) < cLengthTolerance && Math.abs(s.z) > cFlatZ);
      if (!flat || Math.max(...zs) - Math.min(...zs) > cZSpread) return;
      const sign = zs[0] > 0 ? 1 : -1;
      stop();
      storeSign(sign);
      window.tovenra.setFaceUpSign(sign);
      onDone(sign);
    };
    const stop = () => window.removeEventListener('devicemotion', onMotion);
    window.addEventListener('devicemotion', onMotion);
    return stop;
  }

  window.addEventListener('tovenra-ready', () => {
    const sign = storedSign();
    if (sign !== null) window.tovenra.setFaceUpSign(sign);
  });

  window.TovenraPage.motion = { request, waitForSensor, checkSign, storedSign };
})();
