// What the harnesses that load through the file system share: a folder of the process's
// own, shaped like the assets folder, where each input is written before it is loaded.
// Folders and files of the real assets are linked in, so references to shaders, textures and
// templates resolve as in the game.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace tov::fuzz {

inline const std::filesystem::path& FuzzAssets(std::initializer_list<const char*> linked) {
  static const std::filesystem::path root = [&] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tovenra-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* folder : linked)
      std::filesystem::create_symlink(std::filesystem::path(TOVENRA_ASSET_DIR) / folder, dir / folder);
    return dir;
  }();
  return root;
}

inline void WriteInput(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace tov::fuzz
