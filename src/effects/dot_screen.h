// A halftone print: dots on a screen of tSize cells, turned by `angle` around `center`.
#pragma once

#include <glm/vec2.hpp>

#include "src/effects/effect_base.h"

namespace tov {

class DotScreen : public EffectBase {
 public:
  glm::vec2 tSize{256.0f, 256.0f};
  glm::vec2 center{0.5f, 0.5f};
  float angle = 1.57f;
  float scale = 1.0f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("tSize", tSize);
    v("center", center);
    v("angle", angle);
    v("scale", scale);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
