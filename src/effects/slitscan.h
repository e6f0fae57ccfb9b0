// Cuts the image into smeared, sideways-shifted slits; val3 is the strength.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class Slitscan : public EffectBase {
 public:
  float val3 = 0.2f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("val3", val3);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
