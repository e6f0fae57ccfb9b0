/*
 * Fills the component registry with effect and debugging components in one call, each type under
 * its own string, and keeps no state here.
 */
#include "src/register_development.h"

#include "engine/scene/component_registration.h"
#include "src/effects/after_effects.h"
#include "src/effects/after_effects_mod.h"
#include "src/effects/cubes.h"
#include "src/effects/drawing_effect.h"
#include "src/effects/drawing_effect_simple.h"
#include "src/effects/drawing_effect_simple_debug.h"
#include "src/effects/effect_mixer.h"
#include "src/effects/one_bit_effects.h"
#include "src/effects/one_bit_effects_depth_and_normal.h"
#include "src/motion/debug_acceleration_control.h"

namespace tov {

// Each string repeats its class name but is separate from it, so renaming a class does not change
// the name it is registered under. A further component needs both its header included above and a
// line here.
void RegisterDevelopmentComponents() {
  ComponentRegistry::Register<AfterEffects>("AfterEffects");
  ComponentRegistry::Register<AfterEffectsMod>("AfterEffectsMod");
  ComponentRegistry::Register<OneBitEffects>("OneBitEffects");
  ComponentRegistry::Register<OneBitEffectsDepthAndNormal>("OneBitEffectsDepthAndNormal");
  ComponentRegistry::Register<DrawingEffect>("DrawingEffect");
  ComponentRegistry::Register<DrawingEffectSimple>("DrawingEffectSimple");
  ComponentRegistry::Register<EffectMixer>("EffectMixer");
  ComponentRegistry::Register<Cubes>("Cubes");
  ComponentRegistry::Register<DrawingEffectSimpleDebug>("DrawingEffectSimpleDebug");
  ComponentRegistry::Register<DebugAccelerationControl>("DebugAccelerationControl");
}

}  // namespace tov
