// The channel-shift shader driven only through its properties: amount and angle reach the
// material when written, never on the image pass, so a material made afresh after a
// disable renders with the shader's defaults until they are written again.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class EffectTemplate : public EffectBase {
 public:
  float _amount = 0.005f;
  float _angle = 0.0f;

  template <class V>
  void fields(V& v) {
    EffectBase::fields(v);
    v("_amount", _amount);
    v("_angle", _angle);
  }

  float amount() const { return _amount; }
  // Stores the value, then sets "amount" on material() at once.
  void amount(float value);
  float angle() const { return _angle; }
  // Stores the value, then sets "angle" on material() at once.
  void angle(float value);

  void InitShader() override;
};

}  // namespace tov
