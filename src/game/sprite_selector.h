// One part of a portrait (eye, hair, ...): shows one of the part's sprite variants on the
// sprite renderer of its own object.
#pragma once

#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tov {

class SpriteSelector : public Component {
 public:
  // The variants of this part; the card tables use indexes 0 to 2.
  std::vector<SpriteRef> parts;

  // Shows parts[idx]; std::out_of_range for an index outside `parts`, changing nothing.
  void Show(int idx);
  // Shows a variant drawn uniformly among all of `parts`.
  void ShowAtRamdom();
  // The index last shown, or -1 before the first Show.
  int Shown() const { return shown_; }

  // Takes the SpriteRenderer on this object (add it before this component).
  void Awake() override;

  template <class V>
  void fields(V& v) {
    v("parts", parts);
  }

 private:
  Ref<SpriteRenderer> targetRenderer_;
  int shown_ = -1;
};

}  // namespace tov
