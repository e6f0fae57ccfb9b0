/*
 * Names the shader and copies the strength into the material when there is one.
 */
#include "src/effects/slitscan.h"

namespace tov {

void Slitscan::InitShader() {
  shaderName = "Custom/Slitscan";
  EffectBase::InitShader();
}

void Slitscan::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("val3", val3);
}

}  // namespace tov
