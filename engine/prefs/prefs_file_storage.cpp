// Preferences in a file, replaced atomically: the new text goes to a temporary file in the
// same folder (so the rename cannot cross file systems), is flushed to the disk, and is
// renamed over the old file; the folder is flushed too so the rename itself survives a
// power cut. A failure at any step leaves the old file as it was.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/io/checked_file.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_storage.h"

namespace tov {
namespace {

class FilePrefsStorage final : public PrefsStorage {
 public:
  explicit FilePrefsStorage(std::filesystem::path file) : file_(std::move(file)) {}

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
    std::string problem;
    if (!WriteAtomically(text, problem)) {
      Log::Error("prefs: " + Name() + " was not saved (" + problem + "); the previous file is kept");
      return false;
    }
    return true;
  }

 private:
  static std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

  bool WriteAtomically(const std::string& text, std::string& problem) const {
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      problem = "the folder cannot be made: " + error.message();
      return false;
    }
    // A hidden name beside the file; mkstemp replaces the Xs.
    std::string name = ".";
    name += file_.filename().string();
    name += ".XXXXXX";
    std::string temporary = (folder / name).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
      problem = Errno("no temporary file");
      return false;
    }
    bool ok = true;
    for (std::size_t written = 0; ok && written < text.size();) {
      const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        problem = Errno("write");
        ok = false;
      } else {
        written += static_cast<std::size_t>(n);
      }
    }
    if (ok && ::fsync(fd) != 0) {
      problem = Errno("fsync");
      ok = false;
    }
    if (::close(fd) != 0 && ok) {
      problem = Errno("close");
      ok = false;
    }
    if (ok && std::rename(temporary.c_str(), file_.c_str()) != 0) {
      problem = Errno("rename");
      ok = false;
    }
    if (!ok) {
      ::unlink(temporary.c_str());
      return false;
    }
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
      ::fsync(dir);  // best effort: some file systems refuse it, and the data is written
      ::close(dir);
    }
    return true;
  }

  std::filesystem::path file_;
};

}  // namespace

std::unique_ptr<PrefsStorage> MakeFilePrefsStorage(std::filesystem::path file) {
  return std::make_unique<FilePrefsStorage>(std::move(file));
}

}  // namespace tov
