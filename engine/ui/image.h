// A screen-space image: a sprite (or a plain rectangle without one) tinted by `color`.
// The game drives its colour (the round's fades to and from white).
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tov {

class Image : public Component {
 public:
  glm::vec4 color{1.0f};
  SpriteRef sprite;

  template <class V>
  void fields(V& v) {
    v("color", color);
    v("sprite", sprite);
  }
};

}  // namespace tov
