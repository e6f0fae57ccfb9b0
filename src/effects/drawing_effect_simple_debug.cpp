/*
 * Lays out a fixed panel that feeds each slider the effect's current field and stores the returned
 * value back in it. The line and paint buttons go through ToggleLine and TogglePaint, which flip a
 * flag here and switch the effect through sampleDist and textureV. The flags also decide which
 * sliders are drawn.
 */
#include "src/effects/drawing_effect_simple_debug.h"

#include <algorithm>

#include "engine/gui/gui.h"

namespace tov {
namespace {

const char* LineCaption(bool on) { return on ? "Enable Line / True" : "Enable Line / False"; }
const char* PaintCaption(bool on) { return on ? "Enable paint / True" : "Enable paint / False"; }

}  // namespace

void DrawingEffectSimpleDebug::ToggleLine() {
  enableLine = !enableLine;
  if (!effect) return;
  if (enableLine) {
    effect->sampleDist = preLineDist;
  } else {
    // Has to be read before the zero is written: with 1.5 set, switching off keeps 1.5 here and
    // switching on puts it back.
    preLineDist = effect->sampleDist;
    effect->sampleDist = 0.0f;
  }
}

void DrawingEffectSimpleDebug::TogglePaint() {
  enablePaint = !enablePaint;
  if (effect) effect->textureV = enablePaint ? 1.0f : 0.0f;
}

void DrawingEffectSimpleDebug::OnGUI() {
  Gui& gui = Gui::Current();
  gui.BeginArea(GuiRect{10.0f, 10.0f, 300.0f, 600.0f});
  gui.BeginVertical("box", 200.0f);
  gui.Label("A: toggle Effect");
  gui.Label("right mouseDrag: orbit");
  if (DrawingEffectSimple* e = effect.Get(); e && e->Enabled()) {
    gui.Label("Base image");
    gui.Label("brightness");
    e->brightness = gui.HorizontalSlider(e->brightness, 0.5f, 2.0f);
    gui.Label("contrast");
    e->contrast = gui.HorizontalSlider(e->contrast, 0.5f, 2.0f);
    gui.Space(15.0f);
    gui.Label("Line");
    if (gui.Button(LineCaption(enableLine))) ToggleLine();
    // Drawing the thickness slider with the lines off could write a value from its 0.5 to 3 range
    // over the 0 that keeps them off.
    if (enableLine) {
      gui.Label("thickness");
      e->sampleDist = gui.HorizontalSlider(e->sampleDist, 0.5f, 3.0f);
      gui.Label("noise");
      e->lineNoise = gui.HorizontalSlider(e->lineNoise, 0.0f, 1.0f);
    }
    gui.Space(15.0f);
    gui.Label("Paint");
    if (gui.Button(PaintCaption(enablePaint))) TogglePaint();
    if (enablePaint) {
      gui.Label("step");
      // A step outside 1..15 would reach the shader from a slider that returned past its ends.
      const float step = gui.HorizontalSlider(static_cast<float>(e->colorStep), 1.0f, 15.0f);
      // The cast drops the fraction, so 7.9 becomes 7 and 15 is reached only at the slider's very
      // end.
      e->colorStep = static_cast<int>(std::clamp(step, 1.0f, 15.0f));
      gui.Label("noise");
      e->textureNoise = gui.HorizontalSlider(e->textureNoise, 0.0f, 0.5f);
    }
  }
  gui.EndVertical();
  gui.EndArea();
}

}  // namespace tov
