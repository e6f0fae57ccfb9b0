/*
 * Names the shader for the base class and copies the wedge count and turn into the material.
 */
#include "src/effects/kaleidoscope.h"

namespace tov {

void Kaleidoscope::InitShader() {
  shaderName = "Custom/KaleidoscopeImageEffect";
  EffectBase::InitShader();
}

void Kaleidoscope::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("_sides", sides);
  m->SetFloat("_angle", angle);
}

}  // namespace tov
