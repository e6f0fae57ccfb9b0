// A camera effect that reduces the image to two tones: the tone material (with the
// values stored in it), the one-bit material's passes 0 and 1, and the second laid over
// the first through the overlay material in `blendMode`. The camera is left as it is.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/material_ref.h"
#include "engine/scene/component.h"
#include "src/effects/missing_input.h"
#include "src/effects/overlay_blend_mode.h"

namespace tov {

class OneBitEffects : public Component {
 public:
  using OverlayBlendMode = tov::OverlayBlendMode;

  MaterialRef effectBCSMat;
  MaterialRef effectMat;
  MaterialRef effectOverlayMat;
  OverlayBlendMode blendMode = OverlayBlendMode::Overlay;
  float intensity = 1.0f;
  glm::vec4 color{1.0f};

  template <class V>
  void fields(V& v) {
    v("effectBCSMat", effectBCSMat);
    v("effectMat", effectMat);
    v("effectOverlayMat", effectOverlayMat);
    v("blendMode", blendMode);
    v("intensity", intensity);
    v("color", color);
  }

  // Holds at most three temporaries and releases all of them. A material left none is
  // logged and the image passes through unchanged.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

 private:
  MissingInput missing_;
};

}  // namespace tov
