// Screenshots of scripted runs: the screen as the last frame left it, as a PNG file.
#pragma once

#include <filesystem>

namespace tov {

class Renderer;

// Writes the screen `renderer` (nullptr: the run draws nothing) last drew. Throws
// std::runtime_error naming the file when the run draws nothing (no GL context) or the
// file cannot be written.
void WriteScreenshot(const Renderer* renderer, const std::filesystem::path& file);

}  // namespace tov
