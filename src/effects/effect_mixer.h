// A development tool for auditioning twelve shader-parameter effects on a camera. In its
// automatic mode (`isAnime`) it switches a random selection of them on every 3 seconds,
// gives the enabled ones random parameters every 0.2 to 0.55 seconds and lets the
// pointer steer the colour control. Its draggable "Effect" window mixes anew, clears,
// and switches and tunes each effect.
//
// The effects are references set in the scene; one left none is logged when the mixer
// starts and then left out of every list, toggle and slider.
#pragma once

#include <array>
#include <string>

#include "engine/gui/gui.h"
#include "engine/scene/component.h"
#include "src/effects/color_control.h"
#include "src/effects/displacement.h"
#include "src/effects/dot_matrix.h"
#include "src/effects/dot_screen.h"
#include "src/effects/film.h"
#include "src/effects/glow.h"
#include "src/effects/kaleidoscope.h"
#include "src/effects/outline_mod.h"
#include "src/effects/rgb_shift.h"
#include "src/effects/shaker.h"
#include "src/effects/slitscan.h"
#include "src/effects/twist.h"

namespace tov {

class EffectMixer : public Component {
 public:
  static constexpr float cSelectionSeconds = 3.0f;
  static constexpr float cFirstParamsSeconds = 0.5f;
  static constexpr float cParamsSecondsMin = 0.2f;
  static constexpr float cParamsSecondsMax = 0.55f;
  static constexpr float cSliderLabelWidth = 120.0f;
  static constexpr std::size_t cEffectCount = 12;

  Ref<Displacement> displacement;
  Ref<Shaker> shaker;
  Ref<Glow> glow;
  Ref<DotScreen> dotScreen;
  Ref<Slitscan> slitscan;
  Ref<DotMatrix> dotMatrix;
  Ref<Twist> twist;
  Ref<Film> film;
  Ref<RGBShift> rgbShift;
  Ref<Kaleidoscope> kaleidoscope;
  Ref<ColorControl> colorControl;
  Ref<OutlineMod> outlineMod;
  bool isAnime = false;
  GuiSkinRef skin;

  template <class V>
  void fields(V& v) {
    v("displacement", displacement);
    v("shaker", shaker);
    v("glow", glow);
    v("dotScreen", dotScreen);
    v("slitscan", slitscan);
    v("dotMatrix", dotMatrix);
    v("twist", twist);
    v("film", film);
    v("rgbShift", rgbShift);
    v("kaleidoscope", kaleidoscope);
    v("colorControl", colorControl);
    v("outlineMod", outlineMod);
    v("isAnime", isAnime);
    v("skin", skin);
    v.DumpOnly("t", t);
    v.DumpOnly("t2", t2);
    v.DumpOnly("limitTime", limitTime);
    v.DumpOnly("windowRect", windowRect);
  }

  // Builds the list of the twelve effects; their enabled states stay as the scene set them.
  void Start() override;
  // The automatic mode.
  void Update() override;
  // The "Effect" window.
  void OnGUI() override;

 private:
  void RandomEffect();
  void RandomParams();
  void ClearEffect();
  void DoMyWindow(int windowId);
  // A row: "\tname: value" ("0.00") at 120 units, then a slider whose value is written back.
  static void DrawSlider(float& param, std::string_view name, float min, float max);
  // The same with the value shown rounded ("0") and written back truncated to a whole number.
  static void DrawSliderInt(float& param, std::string_view name, int min, int max);
  // A toggle that switches `effect` (when it is set); true when it is enabled afterwards.
  static bool EffectToggle(const Ref<EffectBase>& effect, std::string_view label);

  std::array<Ref<EffectBase>, cEffectCount> effects_;
  float t = 0.0f;
  float t2 = 0.0f;
  float limitTime = cFirstParamsSeconds;
  GuiRect windowRect{20.0f, 20.0f, 280.0f, 400.0f};
};

}  // namespace tov
