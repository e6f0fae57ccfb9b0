/*
 * Gathers the material of each listed effect afresh on every query and render, and runs them in
 * list order only if all were found.
 */
#include "src/effects/after_effects_mod.h"

#include "engine/scene/game_object.h"
#include "src/effects/material_chain.h"

namespace tov {

bool AfterEffectsMod::Collect(std::string& missing) {
  chain_.clear();
  for (std::size_t i = 0; i < effects.size(); ++i) {
    // A lambda, so the name is built only once an element has failed.
    auto element = [i] { return "effects[" + std::to_string(i) + "]"; };
    EffectBase* effect = effects[i].Get();
    if (!effect) {
      missing = element() + " is none";
      return false;
    }
    // Asked for each time, so a material the effect replaces is picked up on the next call.
    Material* material = effect->material();
    if (!material) {
      missing = element() + " (" + effect->GetGameObject().Path() + ") has no material";
      return false;
    }
    chain_.push_back(material);
  }
  return true;
}

bool AfterEffectsMod::ImagePassIsIdentity() {
  std::string missing;
  return Collect(missing) && ChainPassCount(chain_) == 0;
}

void AfterEffectsMod::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  std::string missing;
  if (!Collect(missing)) return missing_.PassThrough(*this, missing, source, destination);
  missing_.Clear();
  ApplyMaterialChain(source, destination, chain_);
}

}  // namespace tov
