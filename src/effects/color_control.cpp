/*
 * Sets its shader name before the base initialises, and copies the three amounts to the material
 * when one exists.
 */
#include "src/effects/color_control.h"

namespace tov {

void ColorControl::InitShader() {
  shaderName = "Custom/ColorControl";
  EffectBase::InitShader();
}

void ColorControl::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("riseR", riseR);
  m->SetFloat("riseG", riseG);
  m->SetFloat("riseB", riseB);
}

}  // namespace tov
