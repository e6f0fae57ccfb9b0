// A directional blur along (blur_vec_x, blur_vec_y), in UV units.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class Shaker : public EffectBase {
 public:
  float blur_vec_x = 0.2f;
  float blur_vec_y = 0.2f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("blur_vec_x", blur_vec_x);
    v("blur_vec_y", blur_vec_y);
  }

  void InitShader() override;
  void UpdateParams() override;
  // A zero vector: every tap reads the pixel itself.
  bool IsIdentity() const override;

  // A blur of length max(value - 30, 0) * 0.01, turning at 0.5 rad/s with the game clock:
  // none at 30 and below, 0.7 long at 100.
  void SetVal(float value);

 private:
  static constexpr float cStillBelow = 30.0f;
  static constexpr float cLengthPerUnit = 0.01f;
  static constexpr float cTurnPerSecond = 0.5f;
};

}  // namespace tov
