/*
 * Sends each property to the material from its setter, which stores the value first so that it is
 * kept even without a material.
 */
#include "src/effects/effect_template.h"

namespace tov {

void EffectTemplate::amount(float value) {
  _amount = value;
  if (Material* m = material()) m->SetFloat("amount", _amount);
}

void EffectTemplate::angle(float value) {
  _angle = value;
  if (Material* m = material()) m->SetFloat("angle", _angle);
}

void EffectTemplate::InitShader() {
  shaderName = "Custom/RGBShift";
  EffectBase::InitShader();
}

}  // namespace tov
