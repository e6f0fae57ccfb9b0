// Texture decoding as the sprite atlases and textures load (to CPU pixels; no GL needed):
// decoded or refused with an AssetError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/assets/asset_error.h"
#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto texture = tov::Texture::Decode(std::vector<unsigned char>(data, data + size), "fuzz.png");
    if (texture->Width() < 1 || texture->Height() < 1) std::abort();
  } catch (const tov::AssetError&) {
  }
  return 0;
}
