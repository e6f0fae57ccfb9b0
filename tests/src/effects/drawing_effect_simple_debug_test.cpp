/*
 * Runs the debug panel's OnGUI in single recorded passes and checks the link both ways: effect
 * fields shown on the sliders, and scripted slider moves and button presses written to the effect.
 * What the panel keeps between passes matters, because switching the lines off sets the thickness
 * to 0 and switching them on again must bring the old value back.
 */
#include "src/effects/drawing_effect_simple_debug.h"

#include "engine/scene/game_object.h"
#include "tests/src/debug_gui/gui_fixture.h"

namespace tov::testing {
namespace {

class DrawingEffectSimpleDebugTest : public GuiTest {
 protected:
  DrawingEffectSimpleDebugTest() {
    GameObject& camera = runtime->CreateObject("Camera");
    effect = &camera.AddComponent<DrawingEffectSimple>();
    panel = &runtime->CreateObject("Panel").AddComponent<DrawingEffectSimpleDebug>();
    panel->effect = effect;
  }

  // One GUI pass, as the runtime runs it.
  void Pass() {
    // Starts a fresh record, so lookups after Pass see this pass only; answers and presses set
    // beforehand stay in force for it.
    gui->BeginPass({100.0f, 100.0f}, InputState(), 0.0f, runtime->GetAssets());
    panel->OnGUI();
  }

  // The slider drawn under the label `caption`, or none.
  std::optional<RecordingGui::Call> SliderAfter(const std::string& caption) const {
    const auto& calls = gui->Calls();
    // i + 1 keeps the look-ahead in range even with no calls at all, where size() - 1 would wrap
    // round. Of two equal captions, such as "noise", the first with a slider directly after it is
    // returned.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
      if (calls[i].kind == RecordingGui::Kind::Label && calls[i].text == caption &&
          calls[i + 1].kind == RecordingGui::Kind::Slider)
        return calls[i + 1];
    }
    return std::nullopt;
  }

  DrawingEffectSimple* effect;
  DrawingEffectSimpleDebug* panel;
};

TEST_F(DrawingEffectSimpleDebugTest, DrawsItsAreaAndWritesEveryFieldUntouched) {
  effect->brightness = 1.5f;
  effect->colorStep = 7;
  Pass();
  const auto area = gui->CallsOf(RecordingGui::Kind::BeginArea).at(0);
  EXPECT_EQ(area.rect, (GuiRect{10.0f, 10.0f, 300.0f, 600.0f}));
  const auto group = gui->CallsOf(RecordingGui::Kind::BeginVertical).at(0);
  EXPECT_EQ(group.style, "box");
  EXPECT_EQ(group.width, 200.0f);
  EXPECT_EQ(Labels(),
            (std::vector<std::string>{"A: toggle Effect", "right mouseDrag: orbit", "Base image", "brightness",
                                      "contrast", "Line", "thickness", "noise", "Paint", "step", "noise"}));
  // The caption carries the present state, so the name to press changes with each switch.
  EXPECT_EQ(gui->CallsOf(RecordingGui::Kind::Button)[0].text, "Enable Line / True");
  EXPECT_EQ(gui->CallsOf(RecordingGui::Kind::Button)[1].text, "Enable paint / True");
  EXPECT_EQ(SliderAfter("brightness")->value, 1.5f);
  EXPECT_EQ(SliderAfter("step")->value, 7.0f);
  EXPECT_EQ(SliderAfter("step")->max, 15.0f);
  EXPECT_EQ(effect->brightness, 1.5f);
  EXPECT_EQ(effect->colorStep, 7);
  EXPECT_EQ(gui->Calls().back().kind, RecordingGui::Kind::EndArea);
}

TEST_F(DrawingEffectSimpleDebugTest, ADisabledOrMissingEffectShowsOnlyTheHelpLines) {
  effect->SetEnabled(false);
  Pass();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A: toggle Effect", "right mouseDrag: orbit"}));
  panel->effect = nullptr;
  Pass();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A: toggle Effect", "right mouseDrag: orbit"}));
}

TEST_F(DrawingEffectSimpleDebugTest, SwitchingLinesOffAndOnRestoresTheThickness) {
  gui->SetAnswer(RecordingGui::Kind::Slider, 2, 2.5f);  // thickness
  Pass();
  EXPECT_EQ(effect->sampleDist, 2.5f);
  // Without this the scripted 2.5 would stay in force, and the return to 2.5 at the end would
  // prove nothing.
  gui->ClearAnswers();
  gui->PressButton("Enable Line / True");
  Pass();
  EXPECT_EQ(effect->sampleDist, 0.0f);
  EXPECT_FALSE(SliderAfter("thickness")) << "hidden while the lines are off";
  gui->ClearAnswers();
  // A pass without a change of state: it must not replace the remembered 2.5 by the present 0.
  Pass();
  EXPECT_EQ(effect->sampleDist, 0.0f);
  gui->PressButton("Enable Line / False");
  Pass();
  EXPECT_EQ(effect->sampleDist, 2.5f);
  EXPECT_TRUE(panel->enableLine);
}

TEST_F(DrawingEffectSimpleDebugTest, SwitchingPaintSetsTextureVAndHidesItsSliders) {
  gui->PressButton("Enable paint / True");
  Pass();
  EXPECT_EQ(effect->textureV, 0.0f);
  EXPECT_FALSE(SliderAfter("step"));
  gui->ClearAnswers();
  gui->PressButton("Enable paint / False");
  Pass();
  EXPECT_EQ(effect->textureV, 1.0f);
}

TEST_F(DrawingEffectSimpleDebugTest, TheStepSliderWritesWholeStepsWithinItsRange) {
  struct Case {
    float position;
    int written;
  };
  for (const Case c : {Case{14.9f, 14}, Case{1.0f, 1}, Case{15.0f, 15}, Case{16.0f, 15}, Case{0.2f, 1}}) {
    // Slider 4 is the step, after brightness, contrast, thickness and noise. The position loses
    // its fraction and is held within 1 to 15: 14.9 gives 14, 16 gives 15, and 0.2 gives 1.
    gui->SetAnswer(RecordingGui::Kind::Slider, 4, c.position);
    Pass();
    EXPECT_EQ(effect->colorStep, c.written) << c.position;
  }
}

}  // namespace
}  // namespace tov::testing
