// A bloom around the bright parts of the image; it has no parameters.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class Glow : public EffectBase {
 public:
  void InitShader() override;
};

}  // namespace tov
