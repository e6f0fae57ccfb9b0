// A headless runtime for one test, with its own asset folder in a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/scripted_clicks.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"
#include "tests/support/temp_dir.h"

namespace tov::testing {

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() : RuntimeTest(std::nullopt) {}
  // With `drawnScreen`, the platform draws (a GL context through EGL) to an offscreen
  // screen of that size; without, the test runs without GL.
  explicit RuntimeTest(std::optional<glm::ivec2> drawnScreen) {
    Log::SetCapture(true);
    Log::Clear();
    RegisterGameComponents();
    assets = TestTempDir("tovenra");
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "templates");
    platform.SetSystemLanguage(SystemLanguage::English);
    if (drawnScreen) {
      platform.SetScreenSize(*drawnScreen);
      platform.EnableGraphics();
    }
    runtime = std::make_unique<Runtime>(platform, assets);
    InstallScriptedClicks(*runtime);
  }
  ~RuntimeTest() override {
    runtime.reset();
    std::filesystem::remove_all(assets);
  }

  // Writes `text` to assets/<relative> and returns the full path.
  std::filesystem::path WriteAsset(const std::string& relative, const std::string& text) {
    std::filesystem::path path = assets / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) runtime->RunFrame();
  }

  HeadlessPlatform platform;
  std::filesystem::path assets;
  std::unique_ptr<Runtime> runtime;
};

// As RuntimeTest, on the game's real assets (scenes, templates, settings) and the build's
// copies of the linked pages.
class GameAssetsTest : public ::testing::Test {
 protected:
  GameAssetsTest() {
    Log::SetCapture(true);
    Log::Clear();
    platform.SetSystemLanguage(SystemLanguage::English);
    platform.OwnSite().SetRoot(TOVENRA_SITE_DIR);
    runtime = std::make_unique<Runtime>(platform, TOVENRA_ASSET_DIR);
    InstallScriptedClicks(*runtime);
    RegisterGame(*runtime);
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) runtime->RunFrame();
  }

  HeadlessPlatform platform;
  std::unique_ptr<Runtime> runtime;
};

}  // namespace tov::testing
