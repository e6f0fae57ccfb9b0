// Draws one sprite at its object's transform. Sprites are drawn far to near (world z,
// larger first), then by `sortingOrder`, in batches of one draw call per atlas.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tov {

class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  glm::vec4 color{1.0f};
  int sortingOrder = 0;

  template <class V>
  void fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("sortingOrder", sortingOrder);
  }
};

}  // namespace tov
