/*
 * Drives the effects from two sides: clocks in Update and controls in a GUI window. Start copies
 * the separate references into effects_ for the loops that switch effects, while the parameter
 * code reaches each effect through its own typed field. One clock redraws the selection and the
 * other the parameters. Both sides write the same fields, so with isAnime on, a value set by
 * slider lasts only until the clocks or the pointer next write it.
 */
#include "src/effects/effect_mixer.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "src/debug_gui/gui_controls.h"
#include "src/debug_gui/number_format.h"

namespace tov {
namespace {

// Same order as the list in Start, since both are read with one index; a name out of place would
// log the wrong field.
constexpr std::array<const char*, EffectMixer::cEffectCount> cFieldNames{
    "displacement", "shaker", "glow",     "dotScreen",    "slitscan",     "dotMatrix",
    "twist",        "film",   "rgbShift", "kaleidoscope", "colorControl", "outlineMod"};

// Null counts as not enabled, so a caller may dereference the reference after a true result.
bool IsEnabled(EffectBase* effect) { return effect && effect->Enabled(); }

}  // namespace

void EffectMixer::Start() {
  effects_ = {displacement, shaker, glow,     dotScreen,    slitscan,     dotMatrix,
              twist,        film,   rgbShift, kaleidoscope, colorControl, outlineMod};
  for (std::size_t i = 0; i < effects_.size(); ++i) {
    if (!effects_[i])
      Log::Error(GetGameObject().Path() + " EffectMixer: " + cFieldNames[i] +
                 " is none; the mixer leaves that effect out");
  }
}

void EffectMixer::Update() {
  if (!isAnime) return;
  const glm::vec2 pointer = Input().pointerPosition;
  const glm::vec2 screen(Runtime::Current().GetPlatform().ScreenSize());
  const float dt = Time().DeltaTime();
  t += dt;
  // Time past the limit is dropped, not carried over: at 3.02 t restarts from 0, so a selection
  // lasts 3 seconds plus part of a frame.
  if (t / cSelectionSeconds > 1.0f) {
    RandomEffect();
    t = 0.0f;
  }
  t2 += dt;
  // A new selection doesn't reset this clock, so parameters can be redrawn twice in quick
  // succession. The first period is cFirstParamsSeconds; each later one gets a random length.
  if (t2 / limitTime > 1.0f) {
    RandomParams();
    t2 = 0.0f;
    limitTime = Random::Range(cParamsSecondsMin, cParamsSecondsMax);
  }
  // The size checks prevent a division by zero. The block comes last so that the pointer wins over
  // the riseR and riseG that RandomEffect may have drawn in this same frame; riseB keeps its
  // random value.
  if (IsEnabled(colorControl.Get()) && screen.x > 0.0f && screen.y > 0.0f) {
    // Maps a pointer inside the screen to -0.5 to 0.5: x 480 on a width of 1920 gives 0.25 - 0.5 =
    // -0.25.
    colorControl->riseR = pointer.x / screen.x - 0.5f;
    colorControl->riseG = pointer.y / screen.y - 0.5f;
  }
}

void EffectMixer::RandomEffect() {
  for (const Ref<EffectBase>& effect : effects_) {
    // Drawn before the null check, so an effect that is none still uses up one random number and
    // the draws of the others don't shift.
    const bool on = Random::Value() > 0.5f;
    if (effect) effect->SetEnabled(on);
  }
  // Has to follow the loop, because RandomParams skips effects that are disabled at that moment.
  RandomParams();
  if (IsEnabled(colorControl.Get())) {
    colorControl->riseR = Random::Range(-0.35f, 0.35f);
    colorControl->riseG = Random::Range(-0.35f, 0.35f);
    colorControl->riseB = Random::Range(-0.35f, 0.35f);
  }
}

// Covers only six of the effects. Glow, slitscan, film, kaleidoscope and outlineMod keep their
// current values, and colorControl gets its own from RandomEffect and Update.
void EffectMixer::RandomParams() {
  if (IsEnabled(displacement.Get())) {
    displacement->vx = Random::Range(-0.2f, 0.2f);
    displacement->vy = Random::Range(-0.2f, 0.2f);
    displacement->scale = 2.0f * Random::Value();
  }
  if (IsEnabled(shaker.Get())) {
    shaker->blur_vec_x = Random::Range(-0.5f, 0.5f);
    shaker->blur_vec_y = Random::Range(-0.5f, 0.5f);
  }
  if (IsEnabled(dotScreen.Get())) dotScreen->scale = 3.0f * Random::Value();
  if (IsEnabled(dotMatrix.Get())) {
    dotMatrix->spacing = static_cast<float>(Random::Range(1, 20));
    dotMatrix->size = static_cast<float>(Random::Range(1, 50));
    dotMatrix->blur = static_cast<float>(Random::Range(1, 20));
  }
  if (IsEnabled(twist.Get())) {
    twist->timer = Random::Range(0.0f, 1.0f);
    twist->val2 = Random::Range(0.1f, 1.0f);
    twist->val3 = Random::Range(0.0f, 0.1f);
  }
  if (IsEnabled(rgbShift.Get())) {
    rgbShift->amount = Random::Range(0.0f, 0.02f);
    rgbShift->angle = Random::Range(0.0f, 6.2831855f);
  }
}

void EffectMixer::ClearEffect() {
  // Left on, the automatic mode would switch effects on again at its next selection.
  isAnime = false;
  for (const Ref<EffectBase>& effect : effects_) {
    if (effect) effect->SetEnabled(false);
  }
}

void EffectMixer::OnGUI() {
  Gui& gui = Gui::Current();
  gui.SetSkin(skin.Get());
  // The returned rectangle is stored and passed in again on the next call, which is how the window
  // keeps its place after a drag.
  windowRect = gui.Window(
      0, windowRect, [this](int id) { DoMyWindow(id); }, "Effect");
}

bool EffectMixer::EffectToggle(const Ref<EffectBase>& effect, std::string_view label) {
  if (!effect) return false;
  // Written on each GUI pass, not just on a click. Reading the state back afterwards lets
  // DoMyWindow show or hide the sliders in the same pass, and a true result also tells it that the
  // reference is set.
  effect->SetEnabled(Gui::Current().Toggle(effect->Enabled(), label));
  return effect->Enabled();
}

void EffectMixer::DoMyWindow(int) {
  Gui& gui = Gui::Current();
  if (gui.Button("RandomEffect")) RandomEffect();
  if (gui.Button("Clear")) ClearEffect();
  GUIControls::HR();
  if (EffectToggle(displacement, "displacementMap")) {
    DrawSlider(displacement->vx, "vx", -0.2f, 0.2f);
    DrawSlider(displacement->vy, "vy", -0.2f, 0.2f);
    DrawSlider(displacement->scale, "scale", 0.0f, 2.0f);
  }
  if (EffectToggle(shaker, "shaker")) {
    DrawSlider(shaker->blur_vec_x, "vx", -0.5f, 0.5f);
    DrawSlider(shaker->blur_vec_y, "vy", -0.5f, 0.5f);
  }
  EffectToggle(glow, "glow");
  if (EffectToggle(dotScreen, "dotScreen")) DrawSlider(dotScreen->scale, "scale", 0.5f, 4.0f);
  if (EffectToggle(slitscan, "slitscan")) DrawSlider(slitscan->val3, "val", 0.01f, 0.1f);
  if (EffectToggle(dotMatrix, "dotMatrix")) {
    DrawSlider(dotMatrix->spacing, "spacing", 1.0f, 20.0f);
    DrawSlider(dotMatrix->size, "size", 1.0f, 50.0f);
    DrawSlider(dotMatrix->blur, "blur", 1.0f, 20.0f);
  }
  if (EffectToggle(twist, "twist")) {
    DrawSlider(twist->timer, "timer", 0.0f, 1.0f);
    DrawSlider(twist->val2, "val2", 0.1f, 1.0f);
    DrawSlider(twist->val3, "val3", 0.0f, 0.1f);
  }
  if (EffectToggle(film, "film")) {
    DrawSlider(film->nIntensity, "nIntensity", 0.0f, 1.0f);
    DrawSlider(film->sIntensity, "sIntensity", 0.0f, 1.0f);
  }
  if (EffectToggle(rgbShift, "rgbShift")) {
    DrawSlider(rgbShift->amount, "amount", 0.0f, 0.02f);
    DrawSlider(rgbShift->angle, "angle", 0.0f, 6.2831855f);
  }
  if (EffectToggle(kaleidoscope, "kaleidoscope")) {
    DrawSliderInt(kaleidoscope->sides, "num", 3, 12);
    DrawSlider(kaleidoscope->angle, "angle", 0.0f, 360.0f);
  }
  if (EffectToggle(colorControl, "colorControl")) {
    DrawSlider(colorControl->riseR, "r", -0.5f, 0.5f);
    DrawSlider(colorControl->riseG, "g", -0.5f, 0.5f);
    DrawSlider(colorControl->riseB, "b", -0.5f, 0.5f);
  }
  EffectToggle(outlineMod, "outlineMod");
  gui.DragWindow();
}

void EffectMixer::DrawSlider(float& param, std::string_view name, float min, float max) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  gui.Label("\t" + std::string(name) + ": " + FormatNumber(param, "0.00"), cSliderLabelWidth);
  param = gui.HorizontalSlider(param, min, max);
  gui.EndHorizontal();
}

void EffectMixer::DrawSliderInt(float& param, std::string_view name, int min, int max) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  gui.Label("\t" + std::string(name) + ": " + FormatNumber(param, "0"), cSliderLabelWidth);
  // The inner cast truncates toward zero, so 5.9 is stored as 5 and max is reached only at the
  // slider's end. The outer one is there because the field is a float.
  param = static_cast<float>(
      static_cast<int>(gui.HorizontalSlider(param, static_cast<float>(min), static_cast<float>(max))));
  gui.EndHorizontal();
}

}  // namespace tov
