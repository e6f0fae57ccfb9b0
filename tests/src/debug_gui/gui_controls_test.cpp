/*
 * Checks the colour conversions and the colour widgets by what they record in a recording GUI and
 * what colour they return. A test scripts the input first (slider answers, pointer, last widget's
 * rectangle), then calls the helper, then reads the recorded widgets back by kind, in drawing
 * order. An answer is addressed by kind and by index among the widgets of that kind. The picker
 * tests convert results to HSV, since direction, distance and the bar each govern one of its
 * components.
 */
#include "src/debug_gui/gui_controls.h"

#include <cmath>

#include "engine/gui/color_hsv.h"
#include "src/debug_gui/gui_layout_extra.h"
#include "tests/src/debug_gui/gui_fixture.h"

namespace tov::testing {
namespace {

constexpr glm::vec4 cWhite{1.0f};

::testing::AssertionResult Near(glm::vec4 actual, glm::vec4 expected) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(actual[i] - expected[i]) > 1e-4f)
      return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                           << actual.w << ") differs in component " << i;
  }
  return ::testing::AssertionSuccess();
}

TEST(ColorHsvTest, ConvertsTheHexconeBothWays) {
  struct Case {
    glm::vec4 rgb;
    glm::vec4 hsv;
  };
  // Hue counts in turns from 0 to 1. For {1, 0, 0.5} red is the largest, so the hue is (0 - 0.5) /
  // 1 sixths, wrapped by adding 6: 5.5 / 6 = 11/12. Grey has no hue and black no saturation
  // either; both are pinned to 0, where a plain formula would divide by zero.
  for (const Case& c : {Case{{1, 0, 0, 0.5f}, {0, 1, 1, 0.5f}}, Case{{0, 1, 0, 1}, {1.0f / 3, 1, 1, 1}},
                        Case{{0, 0, 1, 1}, {2.0f / 3, 1, 1, 1}}, Case{{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
                        Case{{1, 0, 0.5f, 1}, {11.0f / 12, 1, 1, 1}}, Case{{0, 0, 0, 1}, {0, 0, 0, 1}}}) {
    EXPECT_TRUE(Near(RGBToHSV(c.rgb), c.hsv));
    EXPECT_TRUE(Near(HSVToRGB(c.hsv), c.rgb));
  }
}

class GUIControlsTest : public GuiTest {};

TEST_F(GUIControlsTest, TheRuleAndTheChipUseTheSkinStylesAndLeaveTheTintWhite) {
  gui->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
  GUIControls::HR();
  EXPECT_EQ(gui->Color(), cWhite);
  GUIControls::ColorChip({0.2f, 0.4f, 0.6f, 1.0f}, "ink");
  const auto labels = gui->CallsOf(RecordingGui::Kind::Label);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].style, "HR");
  EXPECT_EQ(labels[1].text, "ink");
  EXPECT_EQ(labels[1].width, GUILayoutExtra::labelWidth);
  EXPECT_EQ(labels[2].style, "ColorChip");
  EXPECT_EQ(labels[2].tint, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(gui->Color(), cWhite);
}

TEST_F(GUIControlsTest, RgbSliderTintsEachChannelAndKeepsAlpha) {
  gui->SetAnswer(RecordingGui::Kind::Slider, 1, 0.75f);
  const glm::vec4 c = GUIControls::RGBSlider({0.1f, 0.2f, 0.3f, 0.4f}, "colour");
  EXPECT_EQ(c, glm::vec4(0.1f, 0.75f, 0.3f, 0.4f));
  const auto sliders = gui->CallsOf(RecordingGui::Kind::Slider);
  ASSERT_EQ(sliders.size(), 3u);
  EXPECT_EQ(sliders[0].tint, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(sliders[1].tint, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(sliders[2].tint, glm::vec4(0, 0, 1, 1));
  // The caption takes the colour passed in, green still 0.2, and not the result with 0.75.
  EXPECT_EQ(gui->CallsOf(RecordingGui::Kind::Label)[0].tint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(gui->Color(), cWhite);
}

// The circle of 100 x 80 lies below the last widget, whose rectangle is (10, 20, 100, 30):
// at (10, 52), centre (60, 92), radius 50.
class RGBCircleTest : public GUIControlsTest {
 protected:
  static constexpr glm::vec2 cCentre{60.0f, 92.0f};
  static constexpr glm::vec4 cStart{0.5f, 0.5f, 1.0f, 0.7f};  // h 2/3, s 0.5, v 1

  RGBCircleTest() { gui->SetLastRect({10.0f, 20.0f, 100.0f, 30.0f}); }

  glm::vec4 PickAt(glm::vec2 pointer) {
    gui->ClearCalls();
    gui->SetPointer(pointer, true);
    return RGBToHSV(GUIControls::RGBCircle(cStart, "unused", 100.0f, 80.0f));
  }
};

TEST_F(RGBCircleTest, LaysOutTheCircleBarAndChipBelowTheLastWidget) {
  // About 110 from the centre, out of the wheel's reach, so the widgets are drawn for cStart
  // itself.
  PickAt({0.0f, 0.0f});
  const auto bar = gui->CallsOf(RecordingGui::Kind::VerticalSlider).at(0);
  EXPECT_EQ(bar.rect, (GuiRect{115.0f, 52.0f, 10.0f, 80.0f}));
  EXPECT_EQ(bar.min, 1.0f) << "1 at the top";
  EXPECT_EQ(bar.max, 0.0f);
  const auto boxes = gui->CallsOf(RecordingGui::Kind::AbsoluteBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].rect, (GuiRect{10.0f, 52.0f, 100.0f, 80.0f}));
  EXPECT_EQ(boxes[0].style, "colorCircle");
  EXPECT_EQ(boxes[1].style, "ColorcirclePicker");
  EXPECT_EQ(boxes[1].tint, cStart);
  // h 2/3, s 0.5: 240 degrees, a quarter of the width out.
  EXPECT_NEAR(boxes[1].rect.x, 60.0f + 25.0f * std::cos(4.18879f) - 5.0f, 1e-3f);
  // GUI y grows downward, hence the minus: the sine is about -0.866, which puts the marker's
  // centre at 92 + 21.65, below the middle. The last 5 leads from that centre to the rectangle's
  // corner.
  EXPECT_NEAR(boxes[1].rect.y, 92.0f - 25.0f * std::sin(4.18879f) - 5.0f, 1e-3f);
  const auto chip = gui->CallsOf(RecordingGui::Kind::AbsoluteLabel).at(0);
  EXPECT_EQ(chip.rect, (GuiRect{135.0f, 52.0f, 10.0f, 80.0f}));
  EXPECT_EQ(chip.text, " ");
  const auto space = gui->CallsOf(RecordingGui::Kind::Box).at(0);
  EXPECT_EQ(space.rect.width, 100.0f);
  EXPECT_EQ(space.rect.height, 80.0f);
  EXPECT_EQ(space.style, "");
  EXPECT_EQ(gui->Color(), cWhite);
}

TEST_F(RGBCircleTest, PicksHueByDirectionAndSaturationByDistance) {
  struct Case {
    glm::vec2 offset;
    float hue;
    float saturation;
  };
  // Hue runs counter-clockwise from the right, and y grows downward, so {0, -50} is straight up, a
  // quarter turn. Saturation is distance over the radius of 50: 10 gives 0.2, and 53 gives 1.06,
  // held at 1.
  for (const Case& c : {Case{{25, 0}, 0.0f, 0.5f}, Case{{0, -50}, 0.25f, 1.0f}, Case{{-10, 0}, 0.5f, 0.2f},
                        Case{{0, 40}, 0.75f, 0.8f}, Case{{53, 0}, 0.0f, 1.0f}}) {
    const glm::vec4 hsv = PickAt(cCentre + c.offset);
    EXPECT_NEAR(hsv.x, c.hue, 1e-4f) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(hsv.y, c.saturation, 1e-4f) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(hsv.w, 0.7f, 1e-6f) << "alpha passes through";
  }
}

TEST_F(RGBCircleTest, IgnoresThePointerFarOutReleasedOrBeforeLayout) {
  const glm::vec4 unchanged = RGBToHSV(cStart);
  EXPECT_TRUE(Near(PickAt(cCentre + glm::vec2(56, 0)), unchanged)) << "beyond w/2 + 5";
  gui->ClearCalls();
  gui->SetPointer(cCentre, false);
  EXPECT_TRUE(Near(RGBToHSV(GUIControls::RGBCircle(cStart, "", 100.0f, 80.0f)), unchanged)) << "released";
  // Puts the circle at x = 0 with its centre at (50, 92). A pick there would give saturation 0, so
  // the unchanged 0.5 shows that the pointer was ignored.
  gui->SetLastRect({0.0f, 20.0f, 100.0f, 30.0f});
  EXPECT_TRUE(Near(PickAt({50.0f, 92.0f}), unchanged)) << "circle.x is 0";
}

TEST_F(RGBCircleTest, TheBarSetsBrightnessAndDarkensTheWheel) {
  // PickAt's ClearCalls leaves this answer in force, and its pointer is out of reach, so only the
  // bar acts: 0.25 becomes the brightness and the grey of the wheel's tint.
  gui->SetAnswer(RecordingGui::Kind::VerticalSlider, 0, 0.25f);
  const glm::vec4 hsv = PickAt({0.0f, 0.0f});
  EXPECT_NEAR(hsv.z, 0.25f, 1e-5f);
  EXPECT_EQ(gui->CallsOf(RecordingGui::Kind::AbsoluteBox)[0].tint, glm::vec4(0.25f, 0.25f, 0.25f, 1.0f));
}

}  // namespace
}  // namespace tov::testing
