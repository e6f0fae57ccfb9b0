// Object templates (assets/templates/NAME.json): built into a detached object tree, every field read
// and every reference resolved, or refused with a SceneFileError.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_builder.h"
#include "fuzz/scene_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tov::Runtime& runtime = tov::fuzz::SceneRuntime();
  tov::SceneBuilder builder(runtime, runtime.GetAssets());
  try {
    const std::string file = "templates/Fuzz.json";
    builder.BuildTemplateFromJson(
        tov::SceneBuilder::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), file), file);
  } catch (const tov::SceneFileError&) {
  }
  return 0;
}
