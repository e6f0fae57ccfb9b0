// Writing a generated clip so that no reader ever sees half a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tov::synth {

// Writes `bytes` to `path` by way of a temporary file renamed into place. Builds in several
// build folders may write the same clip at once: each gets its own temporary name, and the
// last rename wins with a whole file. Throws std::runtime_error naming the file.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tov::synth
