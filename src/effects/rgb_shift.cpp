/*
 * Names the shader and copies amount and angle into the material when there is one.
 */
#include "src/effects/rgb_shift.h"

namespace tov {

void RGBShift::InitShader() {
  shaderName = "Custom/RGBShift";
  EffectBase::InitShader();
}

void RGBShift::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("amount", amount);
  m->SetFloat("angle", angle);
}

}  // namespace tov
