/*
 * Names the shader and copies the parameters into the material; center fills x and y, with zeros
 * behind it.
 */
#include "src/effects/outline_mod.h"

namespace tov {

void OutlineMod::InitShader() {
  shaderName = "Custom/OutlineMod";
  EffectBase::InitShader();
}

void OutlineMod::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetVector("center", glm::vec4(center, 0.0f, 0.0f));
  m->SetFloat("angle", angle);
  m->SetFloat("scale", scale);
}

}  // namespace tov
