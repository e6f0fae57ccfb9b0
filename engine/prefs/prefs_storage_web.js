// localStorage for engine/prefs/prefs_storage_web.cpp. Reaching localStorage throws where
// the browser forbids storage (some private modes, sandboxed frames), hence the guards.
mergeInto(LibraryManager.library, {
  tovenra_prefs_size: function (item) {
    try {
      var text = window.localStorage.getItem(UTF8ToString(item));
      return text === null ? -1 : lengthBytesUTF8(text);
    } catch (e) {
      return -2;
    }
  },
  tovenra_prefs_get: function (item, out, size) {
    var text = "";
    try {
      text = window.localStorage.getItem(UTF8ToString(item)) || "";
    } catch (e) {}
    stringToUTF8(text, out, size);
  },
  tovenra_prefs_set: function (item, text) {
    try {
      window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
