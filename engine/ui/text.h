// A text label: the string a UI element shows, in its element's rectangle. Dumps show its
// `text`. Lines break at '\n' only; with `shrinkToFit` a text wider or taller than its
// rectangle is drawn smaller until it fits, so no translation is ever cut off. Sizes are in
// canvas units; `outlineWidth` draws an edge of `outlineColor` around every glyph, which
// keeps text readable over a busy picture.
#pragma once

#include <array>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/enum_names.h"

namespace tov {

class Text : public Component {
 public:
  enum class Alignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
  };

  std::string text;
  float fontSize = 48.0f;
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  Alignment alignment = Alignment::MiddleCenter;
  float lineSpacing = 1.0f;
  bool shrinkToFit = true;
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  template <class V>
  void fields(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v("alignment", alignment);
    v("lineSpacing", lineSpacing);
    v("shrinkToFit", shrinkToFit);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
  }
};

template <>
struct EnumNames<Text::Alignment> {
  static constexpr std::array<std::string_view, 9> cNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};

}  // namespace tov
