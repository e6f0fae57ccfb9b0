// PNG reading and writing for the build-time atlas tools.
#pragma once

#include <filesystem>

#include "tools/atlas/atlas_packer.h"

namespace tov::atlas {

// Reads any PNG as 8-bit RGBA. Throws std::runtime_error naming the file.
Image LoadPng(const std::filesystem::path& file);
// Writes RGBA. Throws std::runtime_error naming the file.
void SavePng(const std::filesystem::path& file, const Image& image);

}  // namespace tov::atlas
