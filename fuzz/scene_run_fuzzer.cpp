// Scene files loaded into the running game and played for a few frames (not only parsed):
// the game booted once on an empty scene, so the persistent "Instance" and its components
// exist, then each input is loaded as a scene and run for three frames. A refused file
// leaves the previous scene; a hook's error is logged by the runtime.
#include <cstddef>
#include <cstdint>

#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/field_json.h"
#include "fuzz/fuzz_files.h"
#include "src/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tov::HeadlessPlatform platform;
  static tov::Runtime& runtime = []() -> tov::Runtime& {
    tov::Log::SetCapture(true);
    const auto& root = tov::fuzz::FuzzAssets(
        {"Audio", "atlases", "fonts", "gui", "materials", "settings.json", "shaders", "templates", "textures"});
    const std::uint8_t empty[] = "{\"objects\": []}";
    tov::fuzz::WriteInput(root / "scenes" / "Empty.json", empty, sizeof empty - 1);
    static tov::Runtime r(platform, root);
    tov::RegisterGame(r);
    r.Boot("Empty");
    return r;
  }();
  tov::Log::Clear();
  tov::fuzz::WriteInput(runtime.GetAssetRoot() / "scenes" / "Fuzz.json", data, size);
  try {
    runtime.LoadSceneNow("Fuzz");
  } catch (const tov::SceneFileError&) {
    return 0;
  }
  for (int frame = 0; frame < 3; ++frame) runtime.RunFrame();
  return 0;
}
