// Shifts red and blue `amount` UV units apart along `angle` (radians).
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class RGBShift : public EffectBase {
 public:
  float amount = 0.005f;
  float angle = 0.0f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("amount", amount);
    v("angle", angle);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
