/*
 * Turns a string into glyph quads in two passes over its lines. The first measures in base pixels
 * to find the widest line and the block's height, which settle the scale; the second measures each
 * line again to align it, then places its glyphs. Measuring and placing add up the same advances
 * and kerning, so a change to one must be made in the other or lines stop aligning and fitting.
 */
#include "engine/ui/detail/text_layout.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/render/font.h"
#include "engine/ui/detail/utf8.h"

namespace tov {
namespace {

// The width of the line starting at `at` in base pixels; `at` ends past its '\n'.
float MeasureLine(Font& font, std::string_view s, std::size_t& at) {
  float width = 0.0f;
  const Font::Glyph* previous = nullptr;
  while (at < s.size()) {
    const char32_t c = NextCodePoint(s, at);
    if (c == U'\n') break;
    const Font::Glyph& glyph = font.Find(c);
    if (previous) width += font.Kerning(*previous, glyph);
    width += glyph.advance;
    previous = &glyph;
  }
  return width;
}

// Alignment values run row by row, three to a row: LowerCenter is 7, so 7 % 3 = 1 gives 0.5 across
// and 7 / 3 = 2 gives 1 down.
float HorizontalShare(Text::Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float VerticalShare(Text::Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace

TextBounds LayOutText(Font& font, std::string_view s, const TextLook& text, glm::vec2 min, glm::vec2 max,
                      float pixelsPerUnit, float tint, std::vector<UiQuad>& out) {
  TextBounds bounds;
  if (s.empty() || text.fontSize <= 0.0f) return bounds;
  float scale = text.fontSize * pixelsPerUnit / Font::cBasePixels;  // screen pixels per base pixel
  const float spacing = std::max(text.lineSpacing, 0.0f);

  // A final '\n' counts as one more, empty line.
  const int lines = 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
  float widest = 0.0f;
  for (std::size_t at = 0; at < s.size();) widest = std::max(widest, MeasureLine(font, s, at));
  const float lineHeight = font.LineHeight() * spacing;
  // The block's height: every line's pitch but the last, which needs only the glyphs' height.
  const float blockHeight = lineHeight * static_cast<float>(lines - 1) + font.Ascent() - font.Descent();
  const glm::vec2 room = max - min;
  if (text.shrinkToFit && widest > 0.0f) {
    const float fit = std::min(room.x / widest, room.y / blockHeight);
    // Taking the smaller keeps a short text from growing; negative room becomes 0 and nothing is
    // drawn.
    scale = std::min(scale, std::max(fit, 0.0f));
  }
  if (scale <= 0.0f) return bounds;

  const glm::vec4 color(glm::vec3(text.color) * tint, text.color.a);
  const glm::vec4 outlineColor(glm::vec3(text.outlineColor) * tint, text.outlineColor.a);
  const float outline = std::max(text.outlineWidth, 0.0f) * pixelsPerUnit;
  const float top = min.y + (room.y - blockHeight * scale) * VerticalShare(text.alignment);
  float baseline = top + font.Ascent() * scale;
  // Starts inside out horizontally, so that the first line with any width sets both sides.
  bounds.min = glm::vec2(max.x, top);
  bounds.max = glm::vec2(min.x, top + blockHeight * scale);
  for (std::size_t at = 0; at <= s.size();) {
    // Measured through a copy, as `at` must still stand at the line's start for placing.
    std::size_t measureAt = at;
    const float width = MeasureLine(font, s, measureAt) * scale;
    float pen = min.x + (room.x - width) * HorizontalShare(text.alignment);
    if (width > 0.0f) {
      bounds.min.x = std::min(bounds.min.x, pen);
      bounds.max.x = std::max(bounds.max.x, pen + width);
    }
    const Font::Glyph* previous = nullptr;
    while (at < s.size()) {
      const char32_t c = NextCodePoint(s, at);
      if (c == U'\n') break;
      const Font::Glyph& glyph = font.Find(c);
      if (previous) pen += font.Kerning(*previous, glyph) * scale;
      // A glyph of no width adds no quad but still moves the pen.
      if (glyph.size.x > 0.0f) {
        UiQuad& quad = out.emplace_back();
        quad.kind = UiQuad::Kind::Glyph;
        quad.min = glm::vec2(pen, baseline) + glyph.offset * scale;
        quad.max = quad.min + glyph.size * scale;
        quad.uv0 = glyph.uv0;
        quad.uv1 = glyph.uv1;
        quad.color = color;
        quad.outlineColor = outlineColor;
        quad.outline = outline;
        quad.fieldScale = scale;
      }
      pen += glyph.advance * scale;
      previous = &glyph;
    }
    if (at >= s.size()) break;
    baseline += lineHeight * scale;
  }
  // Lines without width leave the sides inside out; the caller gets zero bounds instead.
  if (bounds.Empty()) bounds = TextBounds{};
  return bounds;
}

}  // namespace tov
