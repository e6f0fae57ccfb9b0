// Registers the runtime's own component types (buttons, text labels) by name.
#pragma once

namespace tov {

void RegisterEngineComponents();

}  // namespace tov
