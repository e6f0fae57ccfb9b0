/*
 * Drives the UI with presses and releases and counts the clicks that come out of one button. The
 * fixture writes a small scene, loads it and subscribes a counter to the button. Most tests then
 * feed an input state straight to the UI system and lay it out again, while the last one sends a
 * tap through whole frames. Hit testing works on the latest layout, so a test that shows or hides
 * an object lays out again before it taps.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/dump.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {
namespace {

// A 100 x 200 canvas on a 200 x 400 screen (2 pixels a unit): button "A" of 40 x 40 units in
// the middle with an image child that carries no button, and a full-screen panel, hidden.
class PointerTest : public RuntimeTest {
 protected:
  PointerTest() {
    platform.SetScreenSize({200, 400});
    using nlohmann::json;
    // Builds a RectTransform that keeps the default anchors. The JSON library turns a braced list
    // into an object when its elements are all pairs led by a string, and into an array otherwise;
    // the nesting of the braces below depends on that.
    auto rect = [](json pos, json size) {
      return json{{"type", "RectTransform"}, {"fields", {{"anchoredPosition", pos}, {"sizeDelta", size}}}};
    };
    json a = {{"name", "A"},
              {"components", {rect({0, 0}, {40, 40}), {{"type", "Image"}}, {{"type", "Button"}}}},
              {"children", {{{"name", "Icon"}, {"components", {rect({0, 0}, {10, 10}), {{"type", "Image"}}}}}}}};
    json panel = {{"name", "Panel"},
                  {"active", false},
                  {"components",
                   {{{"type", "RectTransform"},
                     {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
                    {{"type", "Image"}}}}};
    // The panel comes after the button among the children, which puts it on top once it is shown.
    json canvas = {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}, {"fields", {{"referenceResolution", {100, 200}}}}}}},
                   {"children", {a, panel}}};
    WriteAsset("scenes/Ui.json", json{{"objects", {canvas}}}.dump());
    runtime->LoadSceneNow("Ui");
    button = runtime->Find("Canvas/A")->GetComponent<Button>();
    button->OnClickAsObservable().Subscribe([this](Unit) { ++clicks; });
    RunFrames(1);  // the first layout: what the player sees before touching
  }

  void Press(glm::vec2 at) { Pointer(at, true); }
  void Release(glm::vec2 at) { Pointer(at, false); }
  // The pressed and released flags are opposites here, so a call is always one edge of a tap,
  // never a pointer merely held or moved.
  void Pointer(glm::vec2 at, bool down) {
    input.pointerPosition = at;
    input.pointerPressedThisFrame = down;
    input.pointerReleasedThisFrame = !down;
    input.pointerDown = down;
    runtime->GetUi().HandlePointer(input);
    runtime->GetUi().Layout(platform.ScreenSize());
  }

  static constexpr glm::vec2 cCentre{100.0f, 200.0f};
  InputState input;
  Button* button = nullptr;
  int clicks = 0;
};

// A click needs both ends of the tap on the button. It reaches 20 units * 2 = 40 pixels from the
// centre, so an offset of 40 still hits and 41 misses. Whatever the outcome, the button must not
// stay pressed after the release.
TEST_F(PointerTest, ATapClicksTheButtonUnderItAndNothingElse) {
  struct Case {
    const char* what;
    glm::vec2 press, release;
    int clicks;
  };
  const Case cases[] = {
      {"on the button", cCentre, cCentre, 1},
      {"on its icon, which has no button of its own", cCentre + glm::vec2(5, 5), cCentre, 1},
      {"on its edge", cCentre + glm::vec2(40, 40), cCentre + glm::vec2(40, 40), 1},
      {"beside it", cCentre + glm::vec2(41, 0), cCentre + glm::vec2(41, 0), 0},
      {"pressed on it, released beside it", cCentre, cCentre + glm::vec2(60, 0), 0},
      {"pressed beside it, released on it", cCentre + glm::vec2(60, 0), cCentre, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    Press(c.press);
    Release(c.release);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_FALSE(button->IsPressed()) << c.what;
  }
}

TEST_F(PointerTest, APressedButtonLooksPressedOnlyWhileThePointerIsOverIt) {
  Press(cCentre);
  EXPECT_TRUE(button->IsPressed());
  // With the pressed flag cleared and the pointer still down, the next calls are a drag, not a new
  // press beside the button.
  input.pointerPressedThisFrame = false;
  input.pointerPosition = cCentre + glm::vec2(80, 0);
  runtime->GetUi().HandlePointer(input);
  EXPECT_FALSE(button->IsPressed());
  input.pointerPosition = cCentre;
  runtime->GetUi().HandlePointer(input);
  EXPECT_TRUE(button->IsPressed());
  Release(cCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, APanelOverTheButtonCatchesTheTap) {
  runtime->Find("Canvas")->FindChild("Panel")->SetActive(true);
  runtime->GetUi().Layout(platform.ScreenSize());
  Press(cCentre);
  Release(cCentre);
  EXPECT_EQ(clicks, 0);
  // Still on screen, but a tap cannot reach it: drivers must not try.
  const nlohmann::json buttons = DumpRuntime(*runtime)["buttons"];
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]["pressable"], false);
}

TEST_F(PointerTest, ButtonsThatCannotBeClickedIgnoreTaps) {
  button->interactable = false;
  Press(cCentre);
  Release(cCentre);
  // Made clickable again, so that only the hidden object can stop the second tap. The count at the
  // end covers both taps.
  button->interactable = true;
  runtime->Find("Canvas/A")->SetActive(false);
  runtime->GetUi().Layout(platform.ScreenSize());
  Press(cCentre);
  Release(cCentre);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ScriptedTapsGoThroughTheFrameAndDumpsShowWhereButtonsAre) {
  platform.QueueTap(cCentre);
  // Two frames leave room for the press and the release of the queued tap.
  RunFrames(2);
  EXPECT_EQ(clicks, 1);
  const nlohmann::json dump = DumpRuntime(*runtime);
  ASSERT_EQ(dump["buttons"].size(), 1u);
  EXPECT_EQ(dump["buttons"][0]["path"], "Canvas/A");
  // In pixels, as x, y, width and height: 100 - 20 * 2 = 60, 200 - 20 * 2 = 160, and 40 * 2 = 80
  // for both sides.
  EXPECT_EQ(dump["buttons"][0]["rect"], nlohmann::json({60.0, 160.0, 80.0, 80.0}));
  EXPECT_EQ(dump["buttons"][0]["pressable"], true);
}

}  // namespace
}  // namespace tov::testing
