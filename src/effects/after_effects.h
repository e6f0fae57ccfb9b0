// A camera effect that runs the materials set in the scene one after another over the
// camera's image, each reading the previous one's output (src/effects/material_chain.h).
#pragma once

#include <string>
#include <vector>

#include "engine/render/material_ref.h"
#include "engine/scene/component.h"
#include "src/effects/missing_input.h"

namespace tov {

class AfterEffects : public Component {
 public:
  std::vector<MaterialRef> effectMats;

  template <class V>
  void fields(V& v) {
    v("effectMats", effectMats);
  }

  // An element left none is logged and the image passes through unchanged.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;
  // Every element there, and no pass among them.
  bool ImagePassIsIdentity() override;

 private:
  // Fills chain_; false (and chain_ incomplete) when an element is missing, with what.
  bool Collect(std::string& missing);

  std::vector<Material*> chain_;  // this pass's materials; keeps its capacity
  MissingInput missing_;
};

}  // namespace tov
