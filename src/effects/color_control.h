// Lifts the red, green and blue channels towards white by their own amounts.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class ColorControl : public EffectBase {
 public:
  float riseR = 0.2f;
  float riseG = 0.2f;
  float riseB = 0.2f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("riseR", riseR);
    v("riseG", riseG);
    v("riseB", riseB);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
