#include "src/effects/twist.h"

#include "engine/runtime/runtime.h"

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

void Twist::SetVal(float value) {
  if (value < 0.0f) value = cNegativeVal;
  val3 = value;
  rand = cValSum - value;
}

void Twist::Move() { timer += Time().DeltaTime() * cTimerPerSecond; }

}  // namespace tov
