/*
 * Names the film shader and copies the five fields into its material whenever the base asks for
 * the parameters.
 */
#include "src/effects/film.h"

namespace tov {

void Film::InitShader() {
  shaderName = "Custom/Film";
  EffectBase::InitShader();
}

void Film::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("time", time);
  m->SetFloat("nIntensity", nIntensity);
  m->SetFloat("sIntensity", sIntensity);
  m->SetFloat("sCount", sCount);
  m->SetFloat("grayscale", grayscale);
}

}  // namespace tov
