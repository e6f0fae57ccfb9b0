/*
 * Rebuilds the material list from the scene's references on every query and every render, then
 * either runs the whole chain or passes the image through; a partly filled chain is never applied.
 */
#include "src/effects/after_effects.h"

#include "src/effects/material_chain.h"

namespace tov {

bool AfterEffects::Collect(std::string& missing) {
  chain_.clear();
  for (std::size_t i = 0; i < effectMats.size(); ++i) {
    if (!effectMats[i]) {
      missing = "effectMats[" + std::to_string(i) + "] is none";
      return false;
    }
    chain_.push_back(effectMats[i].Get());
  }
  return true;
}

// A missing element answers false, which leaves reporting it to OnRenderImage.
bool AfterEffects::ImagePassIsIdentity() {
  std::string missing;
  return Collect(missing) && ChainPassCount(chain_) == 0;
}

void AfterEffects::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  std::string missing;
  if (!Collect(missing)) return missing_.PassThrough(*this, missing, source, destination);
  missing_.Clear();
  ApplyMaterialChain(source, destination, chain_);
}

}  // namespace tov
