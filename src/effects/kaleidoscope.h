// A kaleidoscope of `sides` mirrored wedges, turned by `angle` degrees.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class Kaleidoscope : public EffectBase {
 public:
  float sides = 6.0f;
  float angle = 0.0f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("sides", sides);
    v("angle", angle);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
