#include "src/effects/after_effects_mod.h"

#include "engine/scene/game_object.h"
#include "src/effects/material_chain.h"

namespace tov {

void AfterEffectsMod::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  chain_.clear();
  for (std::size_t i = 0; i < effects.size(); ++i) {
    auto element = [i] { return "effects[" + std::to_string(i) + "]"; };
    EffectBase* effect = effects[i].Get();
    if (!effect) return missing_.PassThrough(*this, element() + " is none", source, destination);
    Material* material = effect->material();
    if (!material)
      return missing_.PassThrough(*this, element() + " (" + effect->GetGameObject().Path() + ") has no material",
                                  source, destination);
    chain_.push_back(material);
  }
  missing_.Clear();
  ApplyMaterialChain(source, destination, chain_);
}

}  // namespace tov
