/*
 * Turns a screen size into pixels per canvas unit.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace tov {

float Canvas::ScaleFor(glm::vec2 screen) const {
  // Sizes of zero or less give 1, avoiding a division by zero.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  const glm::vec2 ratio = screen / referenceResolution;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(ratio.x, ratio.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Ratios 4 and 1 at match 0.5 give 2.
  return std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
}

}  // namespace tov
