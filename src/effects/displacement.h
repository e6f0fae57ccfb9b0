// Moves each pixel by a displacement map (displaceTexture, set in the scene).
#pragma once

#include "engine/render/texture.h"
#include "src/effects/effect_base.h"

namespace tov {

class Displacement : public EffectBase {
 public:
  float vx = 0.1f;
  float vy = 0.1f;
  float scale = 0.1f;
  TextureRef displaceTexture;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("vx", vx);
    v("vy", vy);
    v("scale", scale);
    v("displaceTexture", displaceTexture);
  }

  void InitShader() override;
  void UpdateParams() override;
};

}  // namespace tov
