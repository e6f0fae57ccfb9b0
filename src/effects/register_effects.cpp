/*
 * Ties each listed effect class to a string name in the component registry, one call per class. It
 * keeps no state of its own and is run by RegisterGameComponents along with the engine's and the
 * game's other types.
 */
#include "src/effects/register_effects.h"

#include "engine/scene/component_registration.h"
#include "src/effects/color_control.h"
#include "src/effects/displacement.h"
#include "src/effects/dot_matrix.h"
#include "src/effects/dot_screen.h"
#include "src/effects/effect_template.h"
#include "src/effects/film.h"
#include "src/effects/glow.h"
#include "src/effects/kaleidoscope.h"
#include "src/effects/outline.h"
#include "src/effects/outline_mod.h"
#include "src/effects/rgb_shift.h"
#include "src/effects/shaker.h"
#include "src/effects/slitscan.h"
#include "src/effects/swill.h"
#include "src/effects/twist.h"

namespace tov {

// A new effect needs its include above and a line here. The string is independent of the C++
// identifier, so renaming a class leaves its registered name as it was.
void RegisterEffectComponents() {
  ComponentRegistry::Register<Twist>("Twist");
  ComponentRegistry::Register<Shaker>("Shaker");
  ComponentRegistry::Register<ColorControl>("ColorControl");
  ComponentRegistry::Register<Displacement>("Displacement");
  ComponentRegistry::Register<DotMatrix>("DotMatrix");
  ComponentRegistry::Register<DotScreen>("DotScreen");
  ComponentRegistry::Register<EffectTemplate>("EffectTemplate");
  ComponentRegistry::Register<Film>("Film");
  ComponentRegistry::Register<Glow>("Glow");
  ComponentRegistry::Register<Kaleidoscope>("Kaleidoscope");
  ComponentRegistry::Register<Outline>("Outline");
  ComponentRegistry::Register<OutlineMod>("OutlineMod");
  ComponentRegistry::Register<RGBShift>("RGBShift");
  ComponentRegistry::Register<Slitscan>("Slitscan");
  ComponentRegistry::Register<Swill>("Swill");
}

}  // namespace tov
