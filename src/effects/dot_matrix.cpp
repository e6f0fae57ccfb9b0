/*
 * Sets its shader name before the base initialises, and copies the lamp settings to the material
 * when one exists.
 */
#include "src/effects/dot_matrix.h"

namespace tov {

void DotMatrix::InitShader() {
  shaderName = "Custom/DotMatrix";
  EffectBase::InitShader();
}

void DotMatrix::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("spacing", spacing);
  m->SetFloat("size", size);
  m->SetFloat("blur", blur);
}

}  // namespace tov
