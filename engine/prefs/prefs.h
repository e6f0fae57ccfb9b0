// The preferences store: integers and floats by key that outlive the run (the player's
// sound settings). Each run has its own (Runtime::GetPrefs), over the storage its platform
// hands it (Platform::OpenPrefsStorage):
//   desktop   a JSON file in the user's configuration folder, DefaultFile()
//   browser   the page's localStorage
//   headless  memory only (the default), or a file given on the command line
// Values live in memory; Save() commits them to the storage, and the runtime saves once
// more as the run ends. A file is replaced atomically (a temporary file in the same folder,
// flushed to disk, then renamed over the old one), so a crash mid-write leaves the previous
// values. A file that cannot be parsed reads as empty (every key at its default) with a
// Log::Warning naming it; a write that fails (unwritable folder, full disk) keeps the
// previous file and logs an error naming it. Single-threaded, like the rest of the runtime.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace tov {

class PrefsStorage;

class Prefs {
 public:
  // Memory only: nothing outlives the store.
  Prefs();
  // Reads the values `storage` holds at once; nullptr keeps them in memory only.
  explicit Prefs(std::unique_ptr<PrefsStorage> storage);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // The value under `key`, or `defaultValue` when the key is absent or holds the other kind
  // (an integer key read as a float, or the reverse).
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  // Sets or replaces the value (and its kind); committed by the next Save().
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Commits every change since the store was made or last saved; nothing to commit, no
  // write. Failures are logged, never thrown, and leave the changes to commit next time.
  void Save();

  // The store's description for messages: "memory", the file's path, or "localStorage".
  std::string StoreName() const;

  // The desktop's file: $XDG_CONFIG_HOME/tovenra/preferences.json, else
  // $HOME/.config/tovenra/preferences.json; empty when neither variable is set.
  static std::filesystem::path DefaultFile();

 private:
  using Value = std::variant<int, float>;

  std::unique_ptr<PrefsStorage> storage_;  // nullptr: memory only
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace tov
