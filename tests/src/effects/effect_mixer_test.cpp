/*
 * Checks how the effect mixer switches and randomises twelve effects, both on its timer and
 * through its debug window. The fixture puts the effects, switched off, on one camera and hands
 * their pointers to a mixer on a second object. A test then sets isAnime, the pointer or scripted
 * GUI answers, runs frames at 60 per second, and reads back the effects' state and the recorded
 * GUI calls. Answers have to be set before the frame that should see them and stay in force until
 * ClearAnswers, so a pressed button is pressed again in each frame.
 */
#include "src/effects/effect_mixer.h"

#include <cmath>

#include "engine/random/random.h"
#include "engine/scene/game_object.h"
#include "tests/src/debug_gui/gui_fixture.h"

namespace tov::testing {
namespace {

using Kind = RecordingGui::Kind;

class EffectMixerTest : public GuiTest {
 protected:
  EffectMixerTest() {
    GameObject& camera = runtime->CreateObject("Camera");
    displacement = &camera.AddComponent<Displacement>();
    shaker = &camera.AddComponent<Shaker>();
    glow = &camera.AddComponent<Glow>();
    dotScreen = &camera.AddComponent<DotScreen>();
    slitscan = &camera.AddComponent<Slitscan>();
    dotMatrix = &camera.AddComponent<DotMatrix>();
    twist = &camera.AddComponent<Twist>();
    film = &camera.AddComponent<Film>();
    rgbShift = &camera.AddComponent<RGBShift>();
    kaleidoscope = &camera.AddComponent<Kaleidoscope>();
    colorControl = &camera.AddComponent<ColorControl>();
    outlineMod = &camera.AddComponent<OutlineMod>();
    // The order matches the window's toggles, so an index here is also the toggle's index in a
    // scripted answer: twist is 6.
    all = {displacement, shaker, glow,     dotScreen,    slitscan,     dotMatrix,
           twist,        film,   rgbShift, kaleidoscope, colorControl, outlineMod};
    for (EffectBase* e : all) e->SetEnabled(false);  // without GL they switch off anyway
    mixer = &runtime->CreateObject("Mixer").AddComponent<EffectMixer>();
    mixer->displacement = displacement;
    mixer->shaker = shaker;
    mixer->glow = glow;
    mixer->dotScreen = dotScreen;
    mixer->slitscan = slitscan;
    mixer->dotMatrix = dotMatrix;
    mixer->twist = twist;
    mixer->film = film;
    mixer->rgbShift = rgbShift;
    mixer->kaleidoscope = kaleidoscope;
    mixer->colorControl = colorControl;
    mixer->outlineMod = outlineMod;
    Random::Seed(5);
  }

  int EnabledCount() const {
    int n = 0;
    for (EffectBase* e : all) n += e->Enabled() ? 1 : 0;
    return n;
  }

  Displacement* displacement;
  Shaker* shaker;
  Glow* glow;
  DotScreen* dotScreen;
  Slitscan* slitscan;
  DotMatrix* dotMatrix;
  Twist* twist;
  Film* film;
  RGBShift* rgbShift;
  Kaleidoscope* kaleidoscope;
  ColorControl* colorControl;
  OutlineMod* outlineMod;
  std::array<EffectBase*, 12> all;
  EffectMixer* mixer;
};

TEST_F(EffectMixerTest, WithoutTheAutomaticModeNothingChangesButThroughTheWindow) {
  twist->SetEnabled(true);
  const float timer = twist->timer;
  // 400 frames are about 6.7 s, well past the 0.5 s and 3 s marks at which the automatic mode
  // would act.
  RunFrames(400);
  EXPECT_EQ(twist->timer, timer);
  EXPECT_EQ(EnabledCount(), 1);
  EXPECT_EQ(Random::DrawCount(), 0u);
}

TEST_F(EffectMixerTest, ParametersChangeAfterHalfASecondThenEveryFewTenths) {
  twist->SetEnabled(true);
  mixer->isAnime = true;
  std::vector<int> changes;
  float timer = twist->timer;
  for (int frame = 1; frame <= 170; ++frame) {  // before the first new selection at 3 s
    RunFrames(1);
    if (twist->timer != timer) changes.push_back(frame);
    timer = twist->timer;
  }
  ASSERT_GE(changes.size(), 4u);
  EXPECT_GE(changes[0], 30);
  // 0.5 s is 30 frames; one more allows for rounding in the summed frame times. The upper gap
  // likewise is 0.55 x 60 = 33 plus one.
  EXPECT_LE(changes[0], 31);
  for (std::size_t i = 1; i < changes.size(); ++i) {
    const int gap = changes[i] - changes[i - 1];
    EXPECT_GE(gap, 12) << "at least 0.2 s at 60 frames per second";
    EXPECT_LE(gap, 34) << "at most 0.55 s";
  }
}

TEST_F(EffectMixerTest, ThePointerSteersTheColourControlOverTheRandomMix) {
  colorControl->SetEnabled(true);
  mixer->isAnime = true;
  // The expected values are the pointer's share of the screen less one half: 270 / 1080 - 0.5 =
  // -0.25 for riseR and 1440 / 1920 - 0.5 = 0.25 for riseG.
  platform.SetPointer({270.0f, 1440.0f}, false);  // the screen is 1080 x 1920
  bool mixedWithColour = false;
  float riseB = colorControl->riseB;
  for (int frame = 0; frame < 400; ++frame) {
    RunFrames(1);
    if (!colorControl->Enabled()) continue;
    EXPECT_FLOAT_EQ(colorControl->riseR, -0.25f);
    EXPECT_FLOAT_EQ(colorControl->riseG, 0.25f);
    // The pointer does not set riseB, so a change in it marks a frame with a random mix. The two
    // checks above then prove that the pointer's values were written after the mix.
    if (colorControl->riseB != riseB) {
      mixedWithColour = true;
      EXPECT_LE(std::abs(colorControl->riseB), 0.35f);
    }
    riseB = colorControl->riseB;
  }
  EXPECT_TRUE(mixedWithColour) << "a random mix with the colour control on, in the frame the pointer also moved it";
}

TEST_F(EffectMixerTest, ClearStopsTheAutomaticModeAndRandomEffectMixesOnceMore) {
  mixer->isAnime = true;
  for (EffectBase* e : all) e->SetEnabled(true);
  RunFrames(1);
  gui->PressButton("Clear");
  RunFrames(1);
  EXPECT_FALSE(mixer->isAnime);
  EXPECT_EQ(EnabledCount(), 0);
  // Without this, Clear would stay pressed and could undo the mix that RandomEffect makes.
  gui->ClearAnswers();
  gui->PressButton("RandomEffect");
  RunFrames(1);
  gui->ClearAnswers();
  EXPECT_FALSE(mixer->isAnime);
  EXPECT_GT(EnabledCount(), 0);
}

TEST_F(EffectMixerTest, TheDotMatrixGetsWholeNumbersBelowItsBounds) {
  // The button stays pressed, so each of the 300 frames makes a new mix; the count at the end
  // shows that enough of them had the dot matrix on for the bounds to mean something.
  gui->PressButton("RandomEffect");
  int mixes = 0;
  for (int frame = 0; frame < 300; ++frame) {
    RunFrames(1);
    if (!dotMatrix->Enabled()) continue;
    ++mixes;
    for (auto [value, bound] :
         {std::pair{dotMatrix->spacing, 20.0f}, std::pair{dotMatrix->size, 50.0f}, std::pair{dotMatrix->blur, 20.0f}}) {
      EXPECT_EQ(value, std::floor(value));
      EXPECT_GE(value, 1.0f);
      EXPECT_LT(value, bound);
    }
  }
  EXPECT_GT(mixes, 50);
}

TEST_F(EffectMixerTest, TheWindowListsEveryEffectAndItsSliders) {
  RunFrames(1);
  const auto window = gui->CallsOf(Kind::Window).at(0);
  EXPECT_EQ(window.text, "Effect");
  EXPECT_EQ(window.rect, (GuiRect{20.0f, 20.0f, 280.0f, 400.0f}));
  std::vector<std::string> toggles;
  for (const auto& t : gui->CallsOf(Kind::Toggle)) toggles.push_back(t.text);
  EXPECT_EQ(toggles,
            (std::vector<std::string>{"displacementMap", "shaker", "glow", "dotScreen", "slitscan", "dotMatrix",
                                      "twist", "film", "rgbShift", "kaleidoscope", "colorControl", "outlineMod"}));
  EXPECT_TRUE(gui->CallsOf(Kind::Slider).empty());
  EXPECT_EQ(gui->Calls().back().kind, Kind::DragWindow);

  for (EffectBase* e : all) e->SetEnabled(true);
  // Sliders are counted from 0 over the whole window, with all effects on. The answer 7.9 is cut
  // to 7, while the label below still reads 6 because it is drawn with the value from before the
  // answer.
  gui->SetAnswer(Kind::Slider, 17, 7.9f);  // kaleidoscope "num"
  RunFrames(1);
  EXPECT_EQ(kaleidoscope->sides, 7.0f);
  const auto sliders = gui->CallsOf(Kind::Slider);
  ASSERT_EQ(sliders.size(), 22u);
  EXPECT_EQ(sliders[16].max, 6.2831855f) << "rgbShift angle";
  EXPECT_EQ(sliders[18].max, 360.0f) << "kaleidoscope angle";
  const auto labels = Labels();
  EXPECT_NE(std::find(labels.begin(), labels.end(), "\tvx: 0.10"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "\tnum: 6"), labels.end())
      << "the integer slider shows no decimals";
  for (const auto& label : gui->CallsOf(Kind::Label)) {
    if (label.text.starts_with("\t")) {
      EXPECT_EQ(label.width, 120.0f);
    }
  }
}

TEST_F(EffectMixerTest, TogglesSwitchEffectsAndTheDraggedWindowIsKept) {
  gui->SetAnswer(Kind::Toggle, 6, true);  // twist
  gui->SetAnswer(Kind::Window, 0, GuiRect{200.0f, 300.0f, 280.0f, 400.0f});
  RunFrames(1);
  EXPECT_TRUE(twist->Enabled());
  // With the answers gone, the second frame shows what was kept: the dragged rectangle and the
  // twist switched on.
  gui->ClearAnswers();
  RunFrames(1);
  EXPECT_EQ(gui->CallsOf(Kind::Window).at(0).rect, (GuiRect{200.0f, 300.0f, 280.0f, 400.0f}));
  EXPECT_EQ(gui->CallsOf(Kind::Slider).size(), 3u) << "the twist's sliders";
}

TEST_F(EffectMixerTest, AMissingEffectIsLoggedAndLeftOut) {
  mixer->glow = nullptr;
  RunFrames(1);
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("glow is none"), std::string::npos) << Log::Lines().back();
  EXPECT_EQ(gui->CallsOf(Kind::Toggle).size(), 11u);
  // No check follows: it is enough that a mix and a clear both get through two frames with a null
  // glow.
  gui->PressButton("RandomEffect");
  gui->PressButton("Clear");
  RunFrames(2);
}

}  // namespace
}  // namespace tov::testing
