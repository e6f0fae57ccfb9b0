#include "app/run_game.h"

#include <cstdio>
#include <memory>

#include "engine/platform/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/field_json.h"
#include "src/game.h"

namespace tov {

std::filesystem::path DefaultAssetDir() { return TOVENRA_DEFAULT_ASSET_DIR; }

int RunGame(Platform& platform, const RunSettings& settings) {
  // In the browser the loop outlives this call, so the runtime lives on the heap and is
  // freed by the loop's quit call.
  auto runtime = std::make_shared<Runtime>(platform, settings.assetDir);
  RegisterGame(*runtime);
  if (settings.lang) runtime->OverrideSystemLanguage(SystemLanguageFromCode(*settings.lang));
  if (settings.endOfFrame) runtime->SetEndOfFrameCall([r = runtime.get(), f = settings.endOfFrame] { f(*r); });
  try {
    runtime->Boot(settings.firstScene);
  } catch (const SceneFileError& e) {
    std::fprintf(stderr, "tovenra: %s\n", e.what());
    return 1;
  }
  RunFrameLoop(*runtime, [runtime, finished = settings.finished]() mutable {
    if (finished) finished(*runtime);
    runtime.reset();
  });
  return 0;
}

}  // namespace tov
