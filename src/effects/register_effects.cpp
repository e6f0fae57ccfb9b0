#include "src/effects/register_effects.h"

#include "engine/scene/component_registry.h"

namespace tov {

void RegisterEffectComponents() {}

}  // namespace tov
