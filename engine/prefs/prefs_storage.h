// Where the preferences store (engine/prefs/prefs.h) keeps its text: a file, or the
// browser's localStorage. Without a storage the store lives in memory only. Each platform
// hands its run the storage it keeps preferences in (Platform::OpenPrefsStorage).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tov {

class PrefsStorage {
 public:
  virtual ~PrefsStorage() = default;
  // For messages: the file's path, or "localStorage".
  virtual std::string Name() const = 0;
  // The stored text; nullopt when nothing is stored yet, or (after logging why) when it
  // cannot be read.
  virtual std::optional<std::string> Read() = 0;
  // Replaces the stored text as one step; false after logging why when it could not.
  virtual bool Write(const std::string& text) = 0;
};

// The file `file`, replaced atomically on each write.
std::unique_ptr<PrefsStorage> MakeFilePrefsStorage(std::filesystem::path file);
// The browser's localStorage under the item "tovenra.preferences" (defined in the browser
// build only).
std::unique_ptr<PrefsStorage> MakeBrowserPrefsStorage();

}  // namespace tov
