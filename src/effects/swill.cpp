/*
 * Names the shader and copies the three wave parameters into the material when there is one.
 */
#include "src/effects/swill.h"

namespace tov {

void Swill::InitShader() {
  shaderName = "Custom/Swill";
  EffectBase::InitShader();
}

void Swill::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("rand", rand);
  m->SetFloat("timer", timer);
  m->SetFloat("frequency", frequency);
}

}  // namespace tov
