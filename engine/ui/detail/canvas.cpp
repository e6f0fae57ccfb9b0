/*
 * Turns a screen size into pixels per canvas unit, against a reference picked by the screen's
 * orientation.
 */
#include "engine/ui/detail/canvas.h"

#include <algorithm>
#include <cmath>

namespace tov {

float Canvas::ScaleFor(glm::vec2 screen) const {
  // A square screen is not landscape, and a landscape reference with a zero side is ignored.
  const bool landscape =
      screen.x > screen.y && landscapeReferenceResolution.x > 0.0f && landscapeReferenceResolution.y > 0.0f;
  const glm::vec2 reference = landscape ? landscapeReferenceResolution : referenceResolution;
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
  const glm::vec2 ratio = screen / reference;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(ratio.x, ratio.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Ratios 4 and 1 at match 0.5 give 2.
  return std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
}

}  // namespace tov
