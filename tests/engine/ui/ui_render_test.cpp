/*
 * Renders a small UI scene and reads the pixels back. The setup puts the font and the scene file
 * into the test's assets folder and then loads the scene, so the files exist before anything asks
 * for them. One test samples chosen points of a rounded box; the other turns the label's area into
 * a map of lit pixels for several texts and compares the maps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

// A 60 x 100 canvas on the 60 x 100 screen over a black camera: a rounded red box and a
// white label filling the screen, with the game's font.
class UiRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    std::filesystem::create_directories(assets / "fonts");
    std::filesystem::copy_file(std::filesystem::path(TOVENRA_ASSET_DIR) / "fonts" / "ui.otf", assets / "fonts/ui.otf");
    using nlohmann::json;
    json camera = {{"name", "Camera"},
                   {"components", {{{"type", "Camera"}, {"fields", {{"backgroundColor", {0, 0, 0, 1}}}}}}}};
    // Anchored 30 units above the centre, so on the screen, whose rows count downwards, it covers
    // x 10 to 50 and y 5 to 35.
    json box = {{"name", "Box"},
                {"components",
                 {{{"type", "RectTransform"}, {"fields", {{"anchoredPosition", {0, 30}}, {"sizeDelta", {40, 30}}}}},
                  {{"type", "Image"}, {"fields", {{"color", {1, 0, 0, 1}}, {"cornerRadius", 10}}}}}}};
    json label = {{"name", "Label"},
                  {"components",
                   {{{"type", "RectTransform"}, {"fields", {{"anchoredPosition", {0, -20}}, {"sizeDelta", {60, 60}}}}},
                    {{"type", "Text"}, {"fields", {{"fontSize", 50}, {"color", {1, 1, 1, 1}}}}}}}};
    json canvas = {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}, {"fields", {{"referenceResolution", {60, 100}}}}}}},
                   {"children", {box, label}}};
    WriteAsset("scenes/Ui.json", json{{"objects", {camera, canvas}}}.dump());
    runtime->LoadSceneNow("Ui");
  }

  // Which pixels of the label's square (y 40 to 100) the text lit.
  std::vector<bool> Ink(const std::string& text) {
    // The text is changed in place and one frame is drawn, so each call replaces what the one
    // before showed.
    runtime->Find("Canvas/Label")->GetComponent<Text>()->text = text;
    RunFrames(1);
    std::vector<bool> ink;
    for (int y = 40; y < 100; ++y)
      for (int x = 0; x < cWidth; ++x) ink.push_back(ScreenAt(x, y).g > 128);
    return ink;
  }
  static int Count(const std::vector<bool>& ink) { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }
  // Both maps must have the same size, since `b` is read at the indices of `a`. Maps from Ink do,
  // as they cover the same rows and columns.
  static int Differ(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

TEST_F(UiRenderTest, BoxesAreDrawnWithRoundedCornersOverTheCameraImage) {
  RunFrames(1);
  EXPECT_TRUE(Near(ScreenAt(30, 20), {255, 0, 0, 255}));
  // The corner's circle has its centre at (20, 15) and radius 10. The middle of this pixel, (11.5,
  // 6.5), is about 12 away from it, hence outside.
  EXPECT_TRUE(Near(ScreenAt(11, 6), {0, 0, 0, 255})) << "a rounded corner leaves the image";
  EXPECT_TRUE(Near(ScreenAt(11, 20), {255, 0, 0, 255})) << "the straight edge is filled";
  EXPECT_GE(Stats().uiDrawCalls, 1);
}

TEST_F(UiRenderTest, JapaneseLabelsDrawTheirOwnGlyphs) {
  const std::vector<bool> a = Ink("あ");
  const std::vector<bool> kanji = Ink("残");
  const std::vector<bool> bang = Ink("！");
  const std::vector<bool> box = Ink("\U0001F389");  // no such glyph: the placeholder
  // Proves that the lit pixels come from the text and not from the background.
  const std::vector<bool> none = Ink("");
  EXPECT_EQ(Count(none), 0);
  for (const auto* ink : {&a, &kanji, &bang, &box}) EXPECT_GT(Count(*ink), 40);
  // If characters fell back to the placeholder their maps would be equal, so real glyphs must
  // differ from each other and from the box. The last limit is lower than the others.
  EXPECT_GT(Differ(a, kanji), 80);
  EXPECT_GT(Differ(a, box), 80);
  EXPECT_GT(Differ(kanji, box), 80);
  EXPECT_GT(Differ(bang, box), 40);
}

}  // namespace
}  // namespace tov::testing
