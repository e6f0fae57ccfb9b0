// Screenshots of scripted runs: the screen as the last frame left it, as a PNG file.
#pragma once

#include <filesystem>

namespace tov {

class Runtime;

// Writes the runtime's screen (RGBA, top row first, the screen's size). Throws
// std::runtime_error naming the file when the run draws nothing (no GL context) or the
// file cannot be written.
void WriteScreenshot(const Runtime& runtime, const std::filesystem::path& file);

}  // namespace tov
