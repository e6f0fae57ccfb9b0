// Old film: grain, scanlines and a fade to grey.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class Film : public EffectBase {
 public:
  float time = 0.0f;
  float nIntensity = 0.5f;
  float sIntensity = 0.5f;
  float sCount = 1024.0f;
  float grayscale = 0.0f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("time", time);
    v("nIntensity", nIntensity);
    v("sIntensity", sIntensity);
    v("sCount", sCount);
    v("grayscale", grayscale);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
