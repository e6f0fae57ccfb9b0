// Reading the files the game is given, each through one check: only a regular file is
// read (a directory, FIFO or device is refused rather than hanging the game or filling its
// memory), and each kind of file has a size cap fit for it. Every loader reads through here.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tov {

enum class FileKind {
  Scene,
  Template,
  Script,
  Prefs,
  LinkSettings,
  Atlas,
  Image,
  Font,
  Clip,
  Shader,
  Material,
  GuiSkin
};

// A file that cannot be read, is not a regular file or is larger than its kind allows; the
// message names the path and the problem.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most bytes a file of `kind` may hold.
std::size_t MaxFileBytes(FileKind kind);

// The whole of `file`, checked as above. Throws FileReadError.
std::string ReadCheckedFile(const std::filesystem::path& file, FileKind kind);
// The same as bytes, for the decoders.
std::vector<unsigned char> ReadCheckedBytes(const std::filesystem::path& file, FileKind kind);

}  // namespace tov
