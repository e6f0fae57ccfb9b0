// What the scene and template harnesses share: a headless runtime without graphics on the
// game's real assets (so asset fields resolve as in the game), its component types
// registered, and the log kept quiet.
#pragma once

#include <memory>

#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"

namespace tov::fuzz {

inline Runtime& SceneRuntime() {
  static HeadlessPlatform platform;
  static std::unique_ptr<Runtime> runtime = [] {
    Log::SetCapture(true);
    RegisterGameComponents();
    return std::make_unique<Runtime>(platform, TOVENRA_ASSET_DIR);
  }();
  Log::Clear();
  return *runtime;
}

}  // namespace tov::fuzz
