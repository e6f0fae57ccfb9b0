// Reading a whole file in one go (its size, then one read into a buffer of that size), the
// way every asset is read: stream iterators and stream buffers pass the bytes through a
// call or a copy each, which the browser's in-memory file system makes slow.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tov {

// The file's bytes into `out`; false (and `out` unspecified) when it is missing, not a
// regular file, or cannot be read through.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out);
bool ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out);

}  // namespace tov
