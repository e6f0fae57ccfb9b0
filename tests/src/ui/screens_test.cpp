// The title's buttons and the canvas height adjuster, on small stand-in scenes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_fixture.h"

namespace tov::testing {
namespace {

// These tests write a small scene as JSON, load it, drive it through components and frames, and
// read back addresses, scene name or element size. The button tests boot the whole game on a title
// of four buttons, because a click reaches the links and the delayed scene change. The adjuster
// tests load their scene directly, without the game's start-up.
class TitleButtonsTest : public GameRunTest {
 protected:
  TitleButtonsTest() {
    using nlohmann::json;
    // The outer braces make the array of components and the inner ones an object. With one pair
    // fewer, "components" would itself become an object.
    auto button = [](const char* name) { return json{{"name", name}, {"components", {{{"type", "Button"}}}}}; };
    // The buttons stand out of numerical order with an unknown one among them, so a manager that
    // went by position would fail. Indices 0 to 3 are privacy, print, unknown and start.
    json panel = {{"name", "Panel"},
                  {"components", {{{"type", "TitleButtonManager"}}}},
                  {"children", {button("3_PRIVACY_PROICY"), button("2_PRINT"), button("Oops"), button("0_START")}}};
    WriteAsset("scenes/Title.json", json{{"objects", {panel}}}.dump());
    Boot(SystemLanguage::English);
    RunFrames(1);
  }
  GameObject& Child(std::size_t i) const { return runtime->Find("Panel")->Child(i); }
  // A failed ASSERT in a helper leaves the helper, not the test that called it.
  void Click(std::size_t i) { ASSERT_TRUE(Child(i).GetComponent<Button>()->Click()); }
};

TEST_F(TitleButtonsTest, EachButtonDoesWhatItsNameSaysWhereverItStands) {
  Click(0);
  Click(1);
  EXPECT_EQ(runtime->GetOpenedUrls(),
            (std::vector<std::string>{std::string(cShopOrigin) + "/pages/privacy-policy",
                                      std::string(cCardSheetOrigin) + "/open?id=" + cCardSheetId}));
  // The name at the moment of the click decides.
  Child(0).SetName("1_RULE");
  Click(0);
  EXPECT_EQ(runtime->GetOpenedUrls().back(), std::string(cShopOrigin) + "/blogs/rules/tovenra-en");

  Click(3);
  RunFrames(29);  // 0.5 s at 60 frames a second: not yet
  EXPECT_EQ(runtime->GetSceneName(), "Title");
  // Brings the total to 31 frames, about 0.517 s, one frame past the half second.
  RunFrames(2);
  EXPECT_EQ(runtime->GetSceneName(), "MainGame");
}

TEST_F(TitleButtonsTest, AButtonWithAnUnknownNameOnlyLogs) {
  Click(2);
  // 40 frames are about 0.67 s, long enough for a wrongly requested scene change to show.
  RunFrames(40);
  EXPECT_TRUE(Logged("!COULD_NOT_FIND!"));
  EXPECT_TRUE(runtime->GetOpenedUrls().empty());
  EXPECT_EQ(runtime->GetSceneName(), "Title");
}

struct AdjustCase {
  glm::ivec2 screen;
  float width;
  glm::vec2 size;
};

class CanvasHightAdjusterTest : public RuntimeTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(CanvasHightAdjusterTest, TheElementTakesTheScreensProportionsAndKeepsItsWidth) {
  const AdjustCase& c = GetParam();
  // Set before the scene loads, so the adjuster meets this screen from its first frame.
  platform.SetScreenSize(c.screen);
  using nlohmann::json;
  // The starting height of 10 matches no expected result, so an element left alone fails.
  json element = {
      {"name", "Frame"},
      {"components",
       {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {c.width, 10}}}}}, {{"type", "CanvasHightAdjuster"}}}}};
  json canvas = {{"name", "Canvas"},
                 {"components", {{{"type", "Canvas"}, {"fields", {{"referenceResolution", {1080, 1920}}}}}}},
                 {"children", {element}}};
  WriteAsset("scenes/Adjust.json", json{{"objects", {canvas}}}.dump());
  runtime->LoadSceneNow("Adjust");
  RunFrames(2);
  const glm::vec2 size = runtime->Find("Canvas/Frame")->GetComponent<RectTransform>()->sizeDelta;
  EXPECT_FLOAT_EQ(size.x, c.size.x);
  EXPECT_FLOAT_EQ(size.y, c.size.y);
}

// Height is width times screen height over screen width: 720 * 1920 / 1080 = 1280, and 1920 * 1080
// / 1920 = 1080. The landscape case also shows that the screen counts and not the canvas's 1080 x
// 1920 reference, which would give about 3413.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasHightAdjusterTest,
                         ::testing::Values(AdjustCase{{1080, 1920}, 720.0f, {720.0f, 1280.0f}},
                                           AdjustCase{{1920, 1080}, 1920.0f, {1920.0f, 1080.0f}}));

}  // namespace
}  // namespace tov::testing
