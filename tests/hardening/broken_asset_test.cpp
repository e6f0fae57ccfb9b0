// The game on its real assets with one of them missing or corrupt, as the `tovenra`
// executable runs it headless: a broken scene is refused at start with a message naming the
// file and the place; any other broken asset is logged naming its file and the game plays on
// without it (a clip skipped, the links closed, an effect switched off, a portrait not made).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

constexpr const char* cMissing = nullptr;

struct BrokenAsset {
  const char* name;     // the test's name
  const char* asset;    // relative to the assets folder
  const char* content;  // cMissing: the file is taken away
  const char* scene;
  int status;           // the executable's exit status
  const char* message;  // in the log (or, for a refused scene, on stderr) with the file's path
};

class BrokenAssetTest : public ::testing::TestWithParam<BrokenAsset> {
 protected:
  BrokenAssetTest() : dir(testing::TestTempDir("tovenra-broken")) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Every asset file is a link to the real one; only the broken file is replaced.
    const fs::path real = TOVENRA_ASSET_DIR;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(real)) {
      const fs::path mirror = dir / "assets" / fs::relative(entry.path(), real);
      if (entry.is_directory()) {
        fs::create_directories(mirror);
      } else {
        fs::create_directories(mirror.parent_path());
        fs::create_symlink(entry.path(), mirror);
      }
    }
  }
  ~BrokenAssetTest() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_P(BrokenAssetTest, IsReportedNamingTheFileAndTheGameGoesOn) {
  const BrokenAsset& broken = GetParam();
  const fs::path asset = dir / "assets" / broken.asset;
  ASSERT_TRUE(fs::is_symlink(asset)) << asset;
  fs::remove(asset);
  if (broken.content) std::ofstream(asset, std::ios::binary) << broken.content;

  const fs::path dump = dir / "dump.json";
  const std::string command = std::string(TOVENRA_EXECUTABLE) + " --headless --assets " + (dir / "assets").string() +
                              " --scene " + broken.scene + " --frames 30 --size 108x192 --dump " + dump.string() +
                              " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int raw = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(raw)) << "the game died: " << output;
  ASSERT_EQ(WEXITSTATUS(raw), broken.status) << output;

  const std::string path = asset.string();
  if (broken.status != 0) {
    EXPECT_NE(output.find(path), std::string::npos) << output;
    EXPECT_NE(output.find(broken.message), std::string::npos) << output;
    return;
  }
  std::ifstream in(dump);
  const nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_EQ(state["frame"], 29) << "every frame ran";
  bool named = false;
  for (const auto& line : state["log"]) {
    const std::string text = line.get<std::string>();
    const bool namesTheFile = text.find(path) != std::string::npos || text.find(broken.asset) != std::string::npos;
    named = named || (namesTheFile && text.find(broken.message) != std::string::npos);
  }
  EXPECT_TRUE(named) << "no log line names " << broken.asset << " with \"" << broken.message << "\": " << state["log"];
}

INSTANTIATE_TEST_SUITE_P(
    Assets, BrokenAssetTest,
    ::testing::Values(
        BrokenAsset{"SceneCorrupt", "scenes/Title.json", "{\"objects\": [", "Title", 1, "not valid JSON"},
        BrokenAsset{"SceneMissing", "scenes/CardPreview.json", cMissing, "CardPreview", 1, "cannot be opened"},
        BrokenAsset{"TemplateCorrupt", "templates/Girl.json", "{\"object\": {\"name\": 3}}", "CardPreview", 0,
                    "needs a non-empty \"name\""},
        BrokenAsset{"TemplateMissing", "templates/Girl.json", cMissing, "CardPreview", 0, "cannot be opened"},
        BrokenAsset{"AtlasImageCorrupt", "atlases/portraits.png", "\x89PNG\r\n\x1a\n and then nothing", "CardPreview",
                    0, "not a PNG image that can be decoded"},
        BrokenAsset{"AtlasTableMissing", "atlases/portraits.json", cMissing, "CardPreview", 0, "no such file"},
        BrokenAsset{"ShaderDoesNotCompile", "shaders/Custom/Twist.glsl", "#pass\nvoid main() { fragColor = nope; }\n",
                    "CardPreview", 0, "effects using it are switched off"},
        BrokenAsset{"ClipCorrupt", "Audio/SE/Tovenra_answer.wav", "RIFF\x04\0\0\0WAVE", "Title", 0,
                    "the clip is skipped"},
        BrokenAsset{"ClipNotSound", "Audio/BGM/tovenrabgm.wav", "ID3 and some text", "Title", 0,
                    "neither a WAV nor an Ogg Vorbis file"},
        BrokenAsset{"SettingsCorrupt", "settings.json", "{\"shopSiteOrigin\": \"http://shop.example\"}", "Title", 0,
                    "links are closed"},
        BrokenAsset{"SettingsMissing", "settings.json", cMissing, "Title", 0, "links are closed"}),
    [](const ::testing::TestParamInfo<BrokenAsset>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tov
