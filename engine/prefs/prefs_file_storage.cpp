// Preferences in a file, read through the loaders' checks and replaced atomically
// (engine/io/atomic_file.h): a failure at any step leaves the old file as it was.
#include <system_error>

#include "engine/io/atomic_file.h"
#include "engine/io/checked_file.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_storage.h"

namespace tov {
namespace {

class FilePrefsStorage final : public PrefsStorage {
 public:
  explicit FilePrefsStorage(std::filesystem::path file) : file_(std::move(file)) {
    // What a write killed halfway left behind.
    RemoveStaleTemporaries(file_.has_parent_path() ? file_.parent_path() : ".");
  }

  std::string Name() const override { return file_.string(); }

  std::optional<std::string> Read() override {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return std::nullopt;
    try {
      return ReadCheckedFile(file_, FileKind::Prefs);
    } catch (const FileReadError& e) {
      Log::Warning(std::string("prefs: ") + e.what() + "; every preference starts at its default");
      return std::nullopt;
    }
  }

  bool Write(const std::string& text) override {
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      Log::Error("prefs: " + Name() + " was not saved (the folder cannot be made: " + error.message() +
                 "); the previous file is kept");
      return false;
    }
    try {
      WriteFileAtomically(file_, text);
    } catch (const FileWriteError& e) {
      Log::Error(std::string("prefs: not saved: ") + e.what());
      return false;
    }
    return true;
  }

 private:
  std::filesystem::path file_;
};

}  // namespace

std::unique_ptr<PrefsStorage> MakeFilePrefsStorage(std::filesystem::path file) {
  return std::make_unique<FilePrefsStorage>(std::move(file));
}

}  // namespace tov
