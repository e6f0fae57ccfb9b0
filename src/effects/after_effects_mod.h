// A camera effect that runs the materials of shader-parameter effects one after another
// over the camera's image (src/effects/material_chain.h). It reads each effect's material
// only: it sends no parameters (each material renders with the values last set on it) and
// applies an effect whether or not that component is enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "src/effects/effect_base.h"
#include "src/effects/missing_input.h"

namespace tov {

class AfterEffectsMod : public Component {
 public:
  std::vector<Ref<EffectBase>> effects;

  template <class V>
  void fields(V& v) {
    v("effects", effects);
  }

  // An element that is none, destroyed or without a material (no shader) is logged and
  // the image passes through unchanged.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;
  // Every element there, and no pass among them.
  bool ImagePassIsIdentity() override;

 private:
  // Fills chain_; false (and chain_ incomplete) when an element is missing, with what.
  bool Collect(std::string& missing);

  std::vector<Material*> chain_;
  MissingInput missing_;
};

}  // namespace tov
