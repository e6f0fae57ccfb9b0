// What the screen-space UI draws: quads in screen pixels (origin top left, y down), in
// drawing order. Built by the UI system without GL; drawn by the UI renderer.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tov {

class Texture;

struct UiQuad {
  enum class Kind : std::uint8_t {
    Sprite,  // a rectangle of `texture`
    Box,     // a plain rectangle: rounded corners, an outline
    Glyph,   // a glyph field from the font atlas
  };
  Kind kind = Kind::Box;
  const Texture* texture = nullptr;  // Sprite only
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uv0{0.0f};    // Sprite: texture coordinates at `min` (v = 0 is the bottom row)
  glm::vec2 uv1{0.0f};    // Glyph: atlas coordinates (top row 0)
  glm::vec4 color{1.0f};  // not premultiplied
  glm::vec4 outlineColor{0.0f};
  float radius = 0.0f;      // Box: corner radius, pixels
  float outline = 0.0f;     // Box, Glyph: outline width, pixels
  float fieldScale = 1.0f;  // Glyph: screen pixels per pixel of the glyph's field
};

}  // namespace tov
