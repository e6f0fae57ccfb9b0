/*
 * Reads a file into a string or a byte vector through one shared template.
 */
#include "engine/runtime/read_file.h"

#include <cstdio>
#include <system_error>

namespace tov {
namespace {

template <class Buffer>
bool ReadInto(const std::filesystem::path& file, Buffer& out) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return false;
  std::FILE* in = std::fopen(file.string().c_str(), "rb");
  if (!in) return false;
  out.resize(static_cast<std::size_t>(size));
  // An empty file skips the read and still succeeds: 0 bytes wanted, 0 read.
  const std::size_t read = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), in);
  // A file that shrank after its size was taken comes up short and fails here.
  const bool whole = read == out.size() && std::ferror(in) == 0;
  std::fclose(in);
  return whole;
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) { return ReadInto(file, out); }

bool ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out) { return ReadInto(file, out); }

}  // namespace tov
