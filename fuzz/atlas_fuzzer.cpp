// Sprite atlas tables (assets/atlases/NAME.json) as the sprite renderers load them: read
// beside a small real image, every sprite's rectangle and pivot checked, or refused with
// an AssetError.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/assets/asset_error.h"
#include "engine/render/sprite.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path root = tov::fuzz::FuzzAssets({});
    // The image the seeds name; the table may name any other.
    std::filesystem::copy_file(std::filesystem::path(TOVENRA_ASSET_DIR) / "textures" / "paper.png", root / "paper.png",
                               std::filesystem::copy_options::overwrite_existing);
    return root;
  }();
  tov::fuzz::WriteInput(dir / "fuzz.json", data, size);
  try {
    const auto atlas = tov::SpriteAtlas::Load(dir / "fuzz.json", "fuzz");
    atlas->Find("a");
  } catch (const tov::AssetError&) {
  }
  return 0;
}
