#include "engine/render/detail/screen_veil.h"

#include "engine/render/quad_indices.h"

namespace tov {

bool IsScreenVeil(const UiQuad& quad, glm::ivec2 screen) {
  // A box's edge is soft over the pixel either side of it: only a box whose edges lie on or
  // beyond the screen's covers its border pixels whole.
  return quad.kind == UiQuad::Kind::Box && quad.radius <= 0.0f && quad.outline <= 0.0f && quad.min.x <= 0.0f &&
         quad.min.y <= 0.0f && quad.max.x >= static_cast<float>(screen.x) && quad.max.y >= static_cast<float>(screen.y);
}

glm::vec4 VeilColor(const UiQuad& quad) {
  auto channel = [](float v) { return static_cast<float>(ColorByte(v)) / 255.0f; };
  const float alpha = channel(quad.color.a);
  return {channel(quad.color.r) * alpha, channel(quad.color.g) * alpha, channel(quad.color.b) * alpha, alpha};
}

}  // namespace tov
