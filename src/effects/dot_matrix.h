// An LED panel: round lamps `spacing` pixels apart, of radius `size` with a soft rim `blur`.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class DotMatrix : public EffectBase {
 public:
  float spacing = 10.0f;
  float size = 4.0f;
  float blur = 4.0f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("spacing", spacing);
    v("size", size);
    v("blur", blur);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
