#include "src/effects/twist.h"

#include <cmath>

#include "engine/runtime/time_and_input.h"

namespace tov {

void Twist::InitShader() {
  shaderName = "Custom/Twist";
  EffectBase::InitShader();
}

void Twist::UpdateParams() {
  Material* m = material();
  if (!m) return;
  m->SetFloat("rand", rand);
  m->SetFloat("timer", timer);
  m->SetFloat("val2", val2);
  m->SetFloat("val3", val3);
}

bool Twist::IsIdentity() const {
  // The shader turns a pixel at radius r (in image heights) by an angle that peaks at
  // 16 * s^2 * 1.4 * (1 + 0.5 |val2|) with s = val3 / 0.1 and halves at r = 0.1, so no
  // pixel moves by more than 1.12 * s^2 * (1 + 0.5 |val2|) image heights. Below 1/512 of a
  // pixel on images up to 4096 pixels tall, filtering's sub-texel steps read the pixel
  // itself.
  constexpr float cMostTravel = 1.12f;
  constexpr float cTallest = 4096.0f;
  constexpr float cSubTexel = 1.0f / 512.0f;
  const float s = val3 / 0.1f;
  return s * s * cMostTravel * (1.0f + 0.5f * std::abs(val2)) * cTallest <= cSubTexel;
}

void Twist::SetVal(float value) {
  if (value < 0.0f) value = cNegativeVal;
  val3 = value;
  rand = cValSum - value;
}

void Twist::Move() { timer += Time().DeltaTime() * cTimerPerSecond; }

}  // namespace tov
