// A UI element's rectangle, laid out against its parent's (the canvas for a top-level
// element). Anchors are fractions of the parent's rectangle (0,0 bottom left, 1,1 top
// right); where both anchors of an axis coincide the element has the size `sizeDelta`
// there, and where they differ it stretches between them, `sizeDelta` adding to that
// span. `anchoredPosition` moves the element's `pivot` (a fraction of its own rectangle)
// from the anchors' point. Units are canvas units (engine/ui/detail/canvas.h); y grows upwards.
// A UI object without a RectTransform fills its parent's rectangle.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace tov {

// A rectangle in canvas units: `min` its bottom-left corner.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  template <class V>
  void fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

  // The rectangle inside `parent` that these settings give.
  UiRect Place(const UiRect& parent) const;
  // The rectangle of the last layout (canvas units); zero before the first.
  const UiRect& Rect() const { return rect_; }
  void SetLaidOut(const UiRect& rect) { rect_ = rect; }

 private:
  UiRect rect_;
};

}  // namespace tov
