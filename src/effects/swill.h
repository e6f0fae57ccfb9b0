// A wavy swirl that sloshes as `timer` runs.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class Swill : public EffectBase {
 public:
  float rand = 0.0f;
  float timer = 0.0f;
  float frequency = 1.0f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("rand", rand);
    v("timer", timer);
    v("frequency", frequency);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
