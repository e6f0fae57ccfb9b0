#include "src/effects/displacement.h"

namespace tov {

void Displacement::InitShader() {
  shaderName = "Custom/Displacement";
  EffectBase::InitShader();
}

void Displacement::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("vx", vx);
  m->SetFloat("vy", vy);
  m->SetFloat("scale", scale);
  // Unset, the shader reads transparent black, which it takes as no displacement.
  m->SetTexture("_DispTex", displaceTexture.Shared());
}

}  // namespace tov
