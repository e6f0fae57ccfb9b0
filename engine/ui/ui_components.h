// Registers the runtime's own component types (buttons, text labels, cameras, sprite
// renderers) by name.
#pragma once

namespace tov {

void RegisterEngineComponents();

}  // namespace tov
