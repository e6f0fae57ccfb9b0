/*
 * Derives the blur vector from a strength and the game clock; SetVal changes only the fields, and
 * UpdateParams carries them to the material.
 */
#include "src/effects/shaker.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/time_and_input.h"

namespace tov {

void Shaker::InitShader() {
  shaderName = "Custom/Shaker";
  EffectBase::InitShader();
}

void Shaker::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("blur_vec_x", blur_vec_x);
  m->SetFloat("blur_vec_y", blur_vec_y);
}

// Exact comparison works because SetVal's clamp makes the length exactly 0.
bool Shaker::IsIdentity() const { return blur_vec_x == 0.0f && blur_vec_y == 0.0f; }

void Shaker::SetVal(float value) {
  // At 50 the length is (50 - 30) * 0.01 = 0.2.
  float length = std::max(value - cStillBelow, 0.0f) * cLengthPerUnit;
  float t = Time().Now();
  blur_vec_x = length * std::sin(cTurnPerSecond * t);
  blur_vec_y = length * std::cos(cTurnPerSecond * t);
}

}  // namespace tov
