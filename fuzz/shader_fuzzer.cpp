// Shader sources (assets/shaders/NAME.glsl) as materials find them: split into passes at
// their "#pass" lines and held to the pass cap. There is no GL context here, so the driver's
// compiler (not the game's code) is left out.
#include <cstddef>
#include <cstdint>

#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/render/render_assets.h"
#include "engine/render/shader.h"
#include "engine/runtime/runtime.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tov::HeadlessPlatform platform;
  static tov::Runtime& runtime = []() -> tov::Runtime& {
    tov::Log::SetCapture(true);
    static tov::Runtime r(platform, tov::fuzz::FuzzAssets({}));
    return r;
  }();
  tov::Log::Clear();
  tov::fuzz::WriteInput(runtime.GetAssetRoot() / "shaders" / "Fuzz.glsl", data, size);
  runtime.GetAssets().render.shaders.clear();
  if (const auto shader = tov::Shader::Find(runtime.GetAssets(), "Fuzz")) {
    for (int pass = 0; pass < shader->PassCount(); ++pass) shader->PassAt(pass);
  }
  return 0;
}
