// Lays a label's text out in its rectangle as glyph quads: lines at '\n', the label's
// alignment and line spacing, kerning, and shrinking to fit.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/render/ui_quad.h"
#include "engine/ui/text.h"

namespace tov {

class Font;

// How a text looks: a label's settings without its text.
struct TextLook {
  float fontSize = 48.0f;
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  Text::Alignment alignment = Text::Alignment::MiddleCenter;
  float lineSpacing = 1.0f;
  bool shrinkToFit = true;
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  static TextLook Of(const Text& label) {
    return {label.fontSize,    label.color,        label.alignment,   label.lineSpacing,
            label.shrinkToFit, label.outlineWidth, label.outlineColor};
  }
};

// Where a laid-out text stands: the union of its lines' boxes (pen start to pen end, ascent
// to descent), in screen pixels; empty (min == max) when nothing was laid out.
struct TextBounds {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Empty() const { return !(max.x > min.x && max.y > min.y); }
};

// Appends the quads of `text` placed in the screen rectangle [min, max] (pixels, y down),
// its sizes scaled by `pixelsPerUnit`, colours multiplied by `tint`; returns its bounds.
TextBounds LayOutText(Font& font, std::string_view text, const TextLook& look, glm::vec2 min, glm::vec2 max,
                      float pixelsPerUnit, float tint, std::vector<UiQuad>& out);

}  // namespace tov
