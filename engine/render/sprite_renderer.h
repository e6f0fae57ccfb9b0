// Draws one sprite at its object's transform, tinted by `color`. Sprites are drawn far to
// near (world z, larger first), then by `sortingOrder` (smaller first), then in the order
// the renderers were created, in batches of one draw call per run of sprites that share a
// texture: the parts of every portrait live in one atlas, so a screen of them is one call.
#pragma once

#include <cstdint>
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

  SpriteRenderer() : creationIndex_(nextCreationIndex_++) {}
  // Rises with every renderer made; the last tie-break of the drawing order.
  std::uint64_t CreationIndex() const { return creationIndex_; }
  // Starts loading what the sprite order reads of this renderer each frame, from its
  // component's flags to sortingOrder.
  void Prefetch() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&sortingOrder);
  }

 private:
  inline static std::uint64_t nextCreationIndex_ = 0;
  std::uint64_t creationIndex_;
};

}  // namespace tov
