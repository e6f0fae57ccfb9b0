// Preferences in the browser's localStorage, through the page functions of
// prefs_storage_web.js (no Emscripten header is needed outside engine/hosts). One
// setItem replaces the whole text, so a write is atomic by itself.
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs_storage.h"

extern "C" {
// Bytes of the item's UTF-8 text; -1 when absent, -2 when the storage cannot be reached.
int tovenra_prefs_size(const char* item);
// Copies the item's text with its terminating zero into `out` (`size` bytes).
void tovenra_prefs_get(const char* item, char* out, int size);
// 1 when stored; 0 when the browser refused (quota, storage switched off).
int tovenra_prefs_set(const char* item, const char* text);
}

namespace tov {
namespace {

constexpr const char* cItem = "tovenra.preferences";

class BrowserPrefsStorage final : public PrefsStorage {
 public:
  std::string Name() const override { return "localStorage"; }

  std::optional<std::string> Read() override {
    const int size = tovenra_prefs_size(cItem);
    if (size == -1) return std::nullopt;
    if (size < 0) {
      Log::Warning("prefs: the browser's localStorage cannot be reached; preferences last only this visit");
      return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    tovenra_prefs_get(cItem, text.data(), size + 1);
    text.resize(static_cast<std::size_t>(size));
    return text;
  }

  bool Write(const std::string& text) override {
    if (tovenra_prefs_set(cItem, text.c_str())) return true;
    Log::Error("prefs: localStorage refused the preferences; the previous ones are kept");
    return false;
  }
};

}  // namespace

std::unique_ptr<PrefsStorage> MakeBrowserPrefsStorage() { return std::make_unique<BrowserPrefsStorage>(); }

}  // namespace tov
