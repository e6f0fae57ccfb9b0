/*
 * Sets its shader name before the base initialises, then sends its settings, padding the
 * two-component ones with zeros for SetVector.
 */
#include "src/effects/dot_screen.h"

namespace tov {

void DotScreen::InitShader() {
  shaderName = "Custom/DotScreen";
  EffectBase::InitShader();
}

void DotScreen::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetVector("tSize", glm::vec4(tSize, 0.0f, 0.0f));
  m->SetVector("center", glm::vec4(center, 0.0f, 0.0f));
  m->SetFloat("angle", angle);
  m->SetFloat("scale", scale);
}

}  // namespace tov
