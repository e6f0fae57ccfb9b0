/*
 * Names the shader first, then hands over to EffectBase::InitShader.
 */
#include "src/effects/glow.h"

namespace tov {

void Glow::InitShader() {
  shaderName = "Custom/Glow";
  EffectBase::InitShader();
}

}  // namespace tov
