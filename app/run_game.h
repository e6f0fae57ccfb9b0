// Set-up, loop and clean-up of one run of the game, shared by every entry point.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/launch_options.h"

namespace tov {

class Platform;
class Runtime;

struct RunSettings {
  std::filesystem::path assetDir;
  std::string firstScene = "Title";
  std::optional<std::string> lang;  // overrides the platform's system language
  LaunchOptions launchOptions;      // for the scene's components (the card preview's card)
  // At the end of every frame (dumps and screenshots of scripted runs).
  std::function<void(Runtime&)> endOfFrame;
  // After the last frame, with the runtime still alive.
  std::function<void(Runtime&)> finished;
};

// Registers the game and the resolution of scripted clicks, boots the first scene and runs
// frames until the platform quits.
// Returns the process exit status: 1 when the first scene is refused (the message is
// printed on stderr).
int RunGame(Platform& platform, const RunSettings& settings);

// The assets folder the game was built with (the source tree's assets/).
std::filesystem::path DefaultAssetDir();

}  // namespace tov
