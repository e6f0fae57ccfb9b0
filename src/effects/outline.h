// Dark ink lines along the edges of the image; it has no parameters.
#pragma once

#include "src/effects/effect_base.h"

namespace tov {

class Outline : public EffectBase {
 public:
  void InitShader() override;
};

}  // namespace tov
