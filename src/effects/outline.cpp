/*
 * Names the shader before EffectBase::InitShader takes over.
 */
#include "src/effects/outline.h"

namespace tov {

void Outline::InitShader() {
  shaderName = "Custom/Outline";
  EffectBase::InitShader();
}

}  // namespace tov
