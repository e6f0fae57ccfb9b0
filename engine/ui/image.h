// A screen-space image filling its element's rectangle: a sprite tinted by `color`, or
// without a sprite a plain rectangle of that colour, its corners rounded by `cornerRadius`
// and edged by an `outlineWidth` line (canvas units). The game drives its colour (the
// round's fades to and from white). With `raycastTarget` it catches the pointer, so that
// what it covers cannot be pressed through it.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tov {

class Image : public Component {
 public:
  glm::vec4 color{1.0f};
  SpriteRef sprite;
  bool preserveAspect = false;  // a sprite keeps its proportions, centred in the rectangle
  float cornerRadius = 0.0f;
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool raycastTarget = true;

  template <class V>
  void fields(V& v) {
    v("color", color);
    v("sprite", sprite);
    v("preserveAspect", preserveAspect);
    v("cornerRadius", cornerRadius);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
    v("raycastTarget", raycastTarget);
  }
};

}  // namespace tov
