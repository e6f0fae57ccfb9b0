// A swirl around the middle of the image (MindImageFilter drives it from the shake state).
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class Twist : public EffectBase {
 public:
  float rand = 1.0f;
  float timer = 1.0f;
  float val2 = 0.1f;
  float val3 = 0.1f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("rand", rand);
    v("timer", timer);
    v("val2", val2);
    v("val3", val3);
  }

  void InitShader() override;
  void UpdateParams() override;
  // val3 so close to 0 that the swirl moves no pixel by a sub-texel step.
  bool IsIdentity() const override;

  // val3 = value (0.0001 for a negative value) and rand = 0.15 - val3: their sum stays 0.15.
  void SetVal(float value);
  // Lets timer drift by 0.08 per second of this frame's duration.
  void Move();

 private:
  static constexpr float cNegativeVal = 0.0001f;
  static constexpr float cValSum = 0.15f;
  static constexpr float cTimerPerSecond = 0.08f;
};

}  // namespace tov
