/*
 * Builds the runtime for one run, boots the first scene and hands over to the frame loop.
 * Everything that the settings change is applied before Boot. The runtime is shared between
 * RunGame and the loop's quit call, and the last of them to let go frees it.
 */
#include "app/run_game.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/scripted_clicks.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/field_json.h"
#include "src/game.h"

namespace tov {
namespace {

// The scenes in the assets, by name, in order.
std::string SceneNames(const std::filesystem::path& assetDir) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code given, a folder that cannot be opened yields no entries instead of
  // throwing, and the list falls through to "none".
  for (const auto& entry : std::filesystem::directory_iterator(assetDir / "scenes", error))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory order is unspecified, so sorting keeps the message the same everywhere.
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none (no scene files in " + (assetDir / "scenes").string() + ")" : list;
}

}  // namespace

std::filesystem::path DefaultAssetDir() { return TOVENRA_DEFAULT_ASSET_DIR; }

int RunGame(Platform& platform, const RunSettings& settings) {
  // In the browser the loop outlives this call, so the runtime lives on the heap and is
  // freed by the loop's quit call.
  auto runtime = std::make_shared<Runtime>(platform, settings.assetDir);
  InstallScriptedClicks(*runtime);
  RegisterGame(*runtime);
  if (settings.lang) runtime->OverrideSystemLanguage(SystemLanguageFromCode(*settings.lang));
  runtime->SetLaunchOptions(settings.launchOptions);
  // Captures a plain pointer: a shared one, held by the runtime's own callback, would keep the
  // runtime from ever being freed.
  if (settings.endOfFrame) runtime->SetEndOfFrameCall([r = runtime.get(), f = settings.endOfFrame] { f(*r); });
  try {
    runtime->Boot(settings.firstScene);
  } catch (const SceneFileError& e) {
    std::fprintf(stderr, "tovenra: %s\n", e.what());
    std::error_code error;
    // A scene file that exists but was refused gets only its own message.
    if (!std::filesystem::exists(settings.assetDir / "scenes" / (settings.firstScene + ".json"), error))
      std::fprintf(stderr, "tovenra: there is no scene \"%s\"; the scenes are: %s\n", settings.firstScene.c_str(),
                   SceneNames(settings.assetDir).c_str());
    return 1;
  }
  // The finished callback is copied, since the settings may be gone when the loop ends.
  RunFrameLoop(*runtime, [runtime, finished = settings.finished]() mutable {
    if (finished) finished(*runtime);
    runtime.reset();
  });
  return 0;
}

}  // namespace tov
