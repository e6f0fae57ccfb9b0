/*
 * Replaces a file by filling a temporary in the same folder and renaming it over the target. A
 * write first resolves symlinks, checks what is there and sweeps out temporaries of dead
 * processes. The first step to fail on the temporary is recorded, the later ones except the close
 * are skipped, and the temporary is unlinked before the exception. The process id in its name lets
 * a later sweep recognise an abandoned one.
 */
#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace tov {
namespace {

namespace fs = std::filesystem;

// ".NAME.tovenra-PID-N.tmp": hidden, and naming the process that writes it.
constexpr std::string_view cMarker = ".tovenra-";
constexpr std::string_view cSuffix = ".tmp";

std::string Errno() { return std::strerror(errno); }

// The file a chain of symlinks ends at (the target itself when it is none).
fs::path FollowLinks(const fs::path& target) {
  fs::path at = target;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    // A path that does not exist is not a symlink either, so a new file, or the missing end of a
    // dangling link, is returned for creation.
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    const fs::path next = fs::read_symlink(at, error);
    if (error) throw FileWriteError(target.string() + ": the link cannot be read (" + error.message() + ")");
    // A relative link counts from its own folder: /a/x pointing to b/y gives /a/b/y.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  throw FileWriteError(target.string() + ": too many symbolic links");
}

// The process id in a temporary's name, or 0 when the name is not one of ours.
pid_t WriterOf(const std::string& name) {
  // Searched from the right, since the target's own name may contain the marker.
  const std::size_t marker = name.rfind(cMarker);
  if (name.empty() || name[0] != '.' || marker == std::string::npos || name.size() < cSuffix.size() ||
      name.compare(name.size() - cSuffix.size(), cSuffix.size(), cSuffix) != 0)
    return 0;
  const std::size_t start = marker + cMarker.size();
  const std::size_t dash = name.find('-', start);
  if (dash == std::string::npos || dash == start) return 0;
  pid_t pid = 0;
  for (std::size_t i = start; i < dash; ++i) {
    // Checked before multiplying, so the largest result is 1,000,000,009, which fits a 32-bit
    // pid_t.
    if (name[i] < '0' || name[i] > '9' || pid > 100'000'000) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int Close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    // Marks it closed, so the destructor does not close a number that may by then belong to
    // another file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

void WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  const std::string where = target.string();
  const fs::path file = FollowLinks(target);
  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) throw FileWriteError(where + ": cannot be written (" + Errno() + ")");
  if (exists && !S_ISREG(old.st_mode))
    throw FileWriteError(where + ": not a regular file (a folder, FIFO or device); nothing was written");

  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  RemoveStaleTemporaries(folder);
  // Keeps names apart when one process writes the same target from several threads.
  static std::atomic<unsigned> counter{0};
  const fs::path temporary =
      folder / ("." + file.filename().string() + std::string(cMarker) + std::to_string(::getpid()) + "-" +
                std::to_string(counter++) + std::string(cSuffix));
  // A new file's permissions are what the umask allows; a replaced file keeps its own.
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) throw FileWriteError(where + ": cannot be written (" + Errno() + ")");
  std::string problem;
  if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) problem = "permissions: " + Errno();
  for (std::size_t written = 0; problem.empty() && written < bytes.size();) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      problem = Errno();
    } else {
      written += static_cast<std::size_t>(n);
    }
  }
  // Flushed before the rename, so that after a crash the target's name does not lead to data that
  // never reached the disk.
  if (problem.empty() && ::fsync(fd.get()) != 0) problem = Errno();
  // Closed even after a failure, but the earlier error is the one reported.
  if (fd.Close() != 0 && problem.empty()) problem = Errno();
  if (problem.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) problem = Errno();
  if (!problem.empty()) {
    ::unlink(temporary.c_str());
    throw FileWriteError(where + ": cannot be written (" + problem + "); " +
                         (exists ? "the previous file is kept" : "nothing was written"));
  }
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);  // best effort: some file systems refuse it, and the data is written
    ::close(dir);
  }
}

void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const pid_t writer = WriterOf(entry.path().filename().string());
    // This process's own files are skipped: another thread may be filling one now.
    if (writer <= 0 || writer == ::getpid()) continue;
    // Signal 0 sends nothing and only tests for the process; EPERM, for one, means it exists.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to ask)
    if (entry.is_regular_file(error)) fs::remove(entry.path(), error);
  }
}

}  // namespace tov
