// Registers the development components by name: effect chains, the one-bit and drawing
// effects, the effect mixer, the cubes demo and the debug panels. No game code uses them;
// they act where a scene places them.
#pragma once

namespace tov {

void RegisterDevelopmentComponents();

}  // namespace tov
