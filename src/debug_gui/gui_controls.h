// Colour widgets for debug panels, drawn through the runtime's immediate-mode GUI during
// the GUI pass: a horizontal rule, tinted RGB sliders, a hue/saturation circle with a
// brightness bar, and a labelled colour chip. They take their look from the current
// skin's styles "HR", "ColorChip", "colorCircle" (the wheel image: hue 0 to the right,
// growing counter-clockwise, saturation from the centre out) and "ColorcirclePicker",
// and every one leaves the tint white.
#pragma once

#include <glm/vec4.hpp>
#include <string_view>

#include "engine/scene/component.h"

namespace tov {

class GUIControls : public Component {
 public:
  static constexpr float cBarGap = 5.0f;
  static constexpr float cBarWidth = 10.0f;
  static constexpr float cPickSlack = 5.0f;
  static constexpr float cPickerSize = 10.0f;

  template <class V>
  void fields(V&) {}

  // An empty label in the style "HR".
  static void HR();
  // The label in the colour `c`, then a red, a green and a blue slider; alpha is kept.
  static glm::vec4 RGBSlider(glm::vec4 c, std::string_view label);
  // A colour circle of w_ x h_ below the last laid-out widget, a brightness bar beside it
  // and a chip of the incoming colour; pressing within w_/2 + 5 of the centre picks hue
  // and saturation. Returns the picked colour (alpha kept); `label` is not drawn.
  static glm::vec4 RGBCircle(glm::vec4 c, std::string_view label, float w_, float h_);
  // A row: `name` at GUILayoutExtra::labelWidth, then a chip of `color`.
  static void ColorChip(glm::vec4 color, std::string_view name);
};

}  // namespace tov
