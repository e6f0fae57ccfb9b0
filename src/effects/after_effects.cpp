#include "src/effects/after_effects.h"

#include "src/effects/material_chain.h"

namespace tov {

void AfterEffects::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  chain_.clear();
  for (std::size_t i = 0; i < effectMats.size(); ++i) {
    if (!effectMats[i])
      return missing_.PassThrough(*this, "effectMats[" + std::to_string(i) + "] is none", source, destination);
    chain_.push_back(effectMats[i].Get());
  }
  missing_.Clear();
  ApplyMaterialChain(source, destination, chain_);
}

}  // namespace tov
