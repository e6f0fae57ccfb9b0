// Shorthands for game code: the live run's clock and this frame's input. Code that needs
// nothing else of the runtime includes this alone, and so does not recompile whenever the
// Runtime class changes.
#pragma once

#include "engine/input/input.h"
#include "engine/time/clock.h"

namespace tov {

// The live runtime's clock and input (Runtime::Current() asserts that one exists).
Clock& Time();
const InputState& Input();

}  // namespace tov
