/*
 * Draws colour widgets and returns the colour the user leaves them at, deriving everything from
 * the colour passed in: nothing is kept between calls, so the caller must store the result and
 * hand it back next time. The GUI's tint is shared state; the widgets set it before a part is
 * drawn and end by setting it to white.
 */
#include "src/debug_gui/gui_controls.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/gui/color_hsv.h"
#include "engine/gui/gui.h"
#include "src/debug_gui/gui_layout_extra.h"

namespace tov {
namespace {

constexpr glm::vec4 cWhite{1.0f};
constexpr float cDegreesToRadians = 0.017453292f;

// The unsigned angle between two vectors, in degrees (0 for a zero vector).
float AngleBetween(glm::vec2 from, glm::vec2 to) {
  const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos gives NaN, hence the clamp.
  return std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

void GUIControls::HR() {
  Gui& gui = Gui::Current();
  gui.Label("", Gui::cAuto, "HR");
  gui.SetColor(cWhite);
}

glm::vec4 GUIControls::RGBSlider(glm::vec4 c, std::string_view label) {
  Gui& gui = Gui::Current();
  gui.SetColor(c);
  gui.Label(label);
  glm::vec4 result = c;
  for (int channel = 0; channel < 3; ++channel) {
    glm::vec4 tint(0.0f, 0.0f, 0.0f, 1.0f);
    tint[channel] = 1.0f;
    gui.SetColor(tint);
    result[channel] = gui.HorizontalSlider(c[channel], 0.0f, 1.0f);
  }
  gui.SetColor(cWhite);
  return result;
}

glm::vec4 GUIControls::RGBCircle(glm::vec4 c, std::string_view, float w_, float h_) {
  Gui& gui = Gui::Current();
  // Read before anything here is drawn, since the circle, bar and chip are all placed from the
  // previous widget's rectangle.
  const GuiRect last = gui.LastRect();
  const GuiRect circle{last.x, last.y + last.height + 2.0f, w_, h_};
  const GuiRect bar{circle.x + w_ + cBarGap, circle.y, cBarWidth, h_};
  const GuiRect chip{bar.x + cBarWidth + 10.0f, circle.y, 10.0f, h_};
  const glm::vec2 centre(circle.x + w_ / 2.0f, circle.y + h_ / 2.0f);
  const float radius = w_ / 2.0f;

  glm::vec4 hsv = RGBToHSV(c);
  float h = hsv.x;
  float s = hsv.y;
  // circle.x is 0 until the layout has placed the widget before it.
  if (gui.PrimaryButtonHeld() && circle.x > 0.0f) {
    const glm::vec2 d = centre - gui.PointerPosition();
    const float dist = glm::length(d);
    if (dist <= radius + cPickSlack) {
      // GUI y grows downwards and d points from the pointer to the centre, so a pointer to the
      // right gives 0 degrees, one straight above 90 (hue 0.25), and one straight below 360 - 90 =
      // 270 (hue 0.75).
      float angle = AngleBetween(glm::vec2(-1.0f, 0.0f), d);
      if (d.y < 0.0f) angle = 360.0f - angle;
      h = angle / 360.0f;
      // With w_ = 100 a press 53 from the centre still counts and gives saturation 1; one at 56 is
      // ignored.
      s = std::min(dist, radius) / radius;
    }
  }
  const float v = gui.VerticalSlider(bar, hsv.z, 1.0f, 0.0f);
  // The wheel is tinted by the brightness just read from the bar, while the picker and chip below
  // use the incoming colour.
  gui.SetColor(glm::vec4(v, v, v, 1.0f));
  gui.Box("", w_, h_);
  gui.Box(circle, "", "colorCircle");

  const float theta = h * 360.0f * cDegreesToRadians;
  const glm::vec2 offset = glm::vec2(std::cos(theta), -std::sin(theta)) * w_ * s / 2.0f;
  gui.SetColor(c);
  gui.Box(GuiRect{centre.x + offset.x - cPickerSize / 2.0f, centre.y + offset.y - cPickerSize / 2.0f, cPickerSize,
                  cPickerSize},
          "", "ColorcirclePicker");
  gui.Label(chip, " ", "ColorChip");
  gui.SetColor(cWhite);
  return HSVToRGB(glm::vec4(h, s, v, hsv.w));
}

void GUIControls::ColorChip(glm::vec4 color, std::string_view name) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  gui.Label(name, GUILayoutExtra::labelWidth);
  gui.SetColor(color);
  gui.Label("", Gui::cAuto, "ColorChip");
  gui.SetColor(cWhite);
  gui.EndHorizontal();
}

}  // namespace tov
