// Linked with --js-library: entries here replace the toolchain's own of the same name, so
// they stay harmless once a toolchain upgrade fixes what they work around.
mergeInto(LibraryManager.library, {
  // The stock fill (emscripten 3.1.6) computes supportedFields but never stores it, so C
  // always sees 0. It also counts desktop Chrome's sensor-less event, whose vectors are
  // objects full of nulls, as data. This one stores the mask at the offset that
  // engine/hosts/web_platform.cpp static_asserts, sets a bit only when x, y and z are
  // all numbers, and writes NaN for missing components so they cannot pass for a real 0.
  $fillDeviceMotionEventData: function(eventStruct, e, target) {
    function vec(v, a, b, c) {
      return v && typeof v[a] === 'number' && typeof v[b] === 'number' && typeof v[c] === 'number';
    }
    function num(v) { return typeof v === 'number' ? v : NaN; }
    var a = e['acceleration'] || {};
    var ag = e['accelerationIncludingGravity'] || {};
    var rr = e['rotationRate'] || {};
    var supportedFields =
        (vec(a, 'x', 'y', 'z') ? {{{ cDefine('EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION') }}} : 0) |
        (vec(ag, 'x', 'y', 'z') ? {{{ cDefine('EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY') }}} : 0) |
        (vec(rr, 'alpha', 'beta', 'gamma') ? {{{ cDefine('EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ROTATION_RATE') }}} : 0);
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.accelerationX, 'num(a["x"])', 'double') }}};
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.accelerationY, 'num(a["y"])', 'double') }}};
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.accelerationZ, 'num(a["z"])', 'double') }}};
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.accelerationIncludingGravityX, 'num(ag["x"])', 'double') }}};
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.accelerationIncludingGravityY, 'num(ag["y"])', 'double') }}};
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.accelerationIncludingGravityZ, 'num(ag["z"])', 'double') }}};
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.rotationRateAlpha, 'num(rr["alpha"])', 'double') }}};
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.rotationRateBeta, 'num(rr["beta"])', 'double') }}};
    {{{ makeSetValue('eventStruct', C_STRUCTS.EmscriptenDeviceMotionEvent.rotationRateGamma, 'num(rr["gamma"])', 'double') }}};
    // supportedFields is missing from this toolchain's struct layout table.
    {{{ makeSetValue('eventStruct', 72, 'supportedFields', 'i32') }}};
  },
});
