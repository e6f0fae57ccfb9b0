// Material files (assets/materials/...json) as effects load them by asset name: the shader
// looked up, every float, vector and texture parameter read, or refused with an AssetError.
// There is no GL context, so shaders are split into passes but not compiled.
#include <cstddef>
#include <cstdint>

#include "engine/assets/asset_error.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/render/material_ref.h"
#include "engine/render/render_assets.h"
#include "engine/runtime/runtime.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tov::HeadlessPlatform platform;
  static tov::Runtime& runtime = []() -> tov::Runtime& {
    tov::Log::SetCapture(true);
    static tov::Runtime r(platform, tov::fuzz::FuzzAssets({"shaders", "textures"}));
    return r;
  }();
  tov::Log::Clear();
  tov::fuzz::WriteInput(runtime.GetAssetRoot() / "materials" / "Fuzz.json", data, size);
  runtime.GetAssets().render.materials.clear();
  try {
    tov::MaterialRef::FromAssetName(runtime.GetAssets(), "materials/Fuzz");
  } catch (const tov::AssetError&) {
  }
  return 0;
}
