/*
 * Writes the bytes to a randomly named file, closes it by leaving the inner block, and only then
 * renames it to the target.
 */
#include "tools/synth/file_output.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace tov::synth {

void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  // Extending the full path keeps the temporary file in the target's folder.
  temporary += ".part" + std::to_string(std::random_device{}());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      throw std::runtime_error("cannot write " + temporary.string());
    }
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace tov::synth
