/*
 * Computes an element's rectangle from its parent's: anchors first, then size and pivot.
 */
#include "engine/ui/rect_transform.h"

namespace tov {

UiRect RectTransform::Place(const UiRect& parent) const {
  const glm::vec2 low = parent.min + anchorMin * parent.size;
  const glm::vec2 high = parent.min + anchorMax * parent.size;
  UiRect placed;
  // Anchors 0 and 1 with `sizeDelta` -20 in a 100-wide parent give 80.
  placed.size = high - low + sizeDelta;
  const glm::vec2 pivotAt = low + (high - low) * pivot + anchoredPosition;
  placed.min = pivotAt - placed.size * pivot;
  return placed;
}

}  // namespace tov
