#include "engine/io/checked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tov {
namespace {

constexpr std::size_t cKiB = 1024;
constexpr std::size_t cMiB = 1024 * cKiB;

struct KindLimit {
  const char* name;
  std::size_t maxBytes;
};

// Far above what the game ships (the main-game scene is some 20 KB, the portrait atlas a
// few MB, the longest clip under a minute) and far below what could hurt a phone.
KindLimit LimitOf(FileKind kind) {
  switch (kind) {
    case FileKind::Scene:
      return {"scene file", 4 * cMiB};
    case FileKind::Template:
      return {"template file", 4 * cMiB};
    case FileKind::Script:
      return {"script", 4 * cMiB};
    case FileKind::Prefs:
      return {"preferences file", 64 * cKiB};
    case FileKind::LinkSettings:
      return {"settings file", 64 * cKiB};
    case FileKind::Atlas:
      return {"atlas table", 4 * cMiB};
    case FileKind::Image:
      return {"image", 64 * cMiB};
    case FileKind::Font:
      return {"font", 16 * cMiB};
    case FileKind::Clip:
      return {"audio file", 32 * cMiB};
    case FileKind::Shader:
      return {"shader", 1 * cMiB};
    case FileKind::Material:
      return {"material", 1 * cMiB};
    case FileKind::GuiSkin:
      return {"GUI skin", 1 * cMiB};
  }
  return {"file", 1 * cMiB};
}

std::string Bytes(std::size_t n) {
  if (n >= cMiB && n % cMiB == 0) return std::to_string(n / cMiB) + " MB";
  if (n >= cKiB && n % cKiB == 0) return std::to_string(n / cKiB) + " KB";
  return std::to_string(n) + " bytes";
}

const char* WhatItIs(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::size_t MaxFileBytes(FileKind kind) { return LimitOf(kind).maxBytes; }

std::string ReadCheckedFile(const std::filesystem::path& file, FileKind kind) {
  const KindLimit limit = LimitOf(kind);
  const std::string where = file.string();
  // Non-blocking, so that opening a FIFO without a writer returns at once; the type is
  // checked on the open descriptor, so nothing can swap the file in between.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    throw FileReadError(where + ": cannot be opened (" +
                        (error == ENOENT ? std::string("no such file") : std::string(std::strerror(error))) + ")");
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw FileReadError(where + ": cannot be read (" + std::strerror(errno) + ")");
  if (!S_ISREG(status.st_mode))
    throw FileReadError(where + ": " + WhatItIs(status.st_mode) + ", not a " + limit.name +
                        " (only regular files are read)");
  if (static_cast<std::uintmax_t>(status.st_size) > limit.maxBytes)
    throw FileReadError(where + ": " + std::to_string(status.st_size) + " bytes, more than the " +
                        Bytes(limit.maxBytes) + " a " + limit.name + " may hold");
  // Read to the end, not only to the size seen, and at most one byte past the cap: a file
  // that grows meanwhile still meets it.
  std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(std::min(text.size() * 2, limit.maxBytes + 1));
    const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileReadError(where + ": cannot be read (" + std::strerror(errno) + ")");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > limit.maxBytes)
      throw FileReadError(where + ": more than the " + Bytes(limit.maxBytes) + " a " + limit.name + " may hold");
  }
  text.resize(got);
  return text;
}

std::vector<unsigned char> ReadCheckedBytes(const std::filesystem::path& file, FileKind kind) {
  const std::string text = ReadCheckedFile(file, kind);
  // From pointers of the element type the copy is one memcpy; from the string's own
  // iterators it went byte by byte, which cost the browser milliseconds per clip.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  return std::vector<unsigned char>(bytes, bytes + text.size());
}

}  // namespace tov
