// Gives its UI element the screen's proportions once, before the first frame: the width
// stays and the height becomes width x screen height / screen width. A later change of the
// screen's size is not followed.
#pragma once

#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"

namespace tov {

class CanvasHightAdjuster : public Component {
 public:
  Ref<RectTransform> rectTransform;  // the element's own rectangle, taken before the first frame

  void Start() override;

  template <class V>
  void fields(V& v) {
    v.DumpOnly("rectTransform", rectTransform);
  }
};

}  // namespace tov
