// The preferences store: integers and floats by key that outlive the run (the player's
// sound settings).
//
// Values live in memory; Save() commits them to the current store's storage:
//   desktop   a JSON file in the user's configuration folder, DefaultFile()
//   browser   the page's localStorage (UseBrowserStorage)
//   headless  memory only (the default), or a file given on the command line
// A file is replaced atomically (a temporary file in the same folder, flushed to disk, then
// renamed over the old one), so a crash mid-write leaves the previous values. A file that
// cannot be parsed reads as empty (every key at its default) with a Log::Warning naming it;
// a write that fails (unwritable folder, full disk) keeps the previous file and logs an
// error naming it. Single-threaded, like the rest of the runtime.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tov {

class PrefsStorage;

class Prefs {
 public:
  // The value under `key`, or `defaultValue` when the key is absent or holds the other kind
  // (an integer key read as a float, or the reverse).
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  // Sets or replaces the value (and its kind); committed by the next Save().
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Commits every change since the store was chosen or last saved; nothing to commit, no
  // write. Failures are logged, never thrown.
  static void Save();

  // ---- choosing the store; each reads its values at once, dropping unsaved changes ----
  // Memory only: nothing survives the run (the headless default).
  static void UseMemory();
  // The JSON file `file` (absent: no values yet); its folder is made on the first Save.
  static void UseFile(std::filesystem::path file);
  // The browser's localStorage under the item "tovenra.preferences" (defined in the browser
  // build only).
  static void UseBrowserStorage();
  // Any storage (engine/prefs/prefs_storage.h); nullptr is memory only.
  static void UseStorage(std::unique_ptr<PrefsStorage> storage);
  // The store's description for messages: "memory", the file's path, or "localStorage".
  static std::string StoreName();

  // The desktop's file: $XDG_CONFIG_HOME/tovenra/preferences.json, else
  // $HOME/.config/tovenra/preferences.json; empty when neither variable is set.
  static std::filesystem::path DefaultFile();
};

}  // namespace tov
