// Registers the card game's component types (pile, portraits) by name.
#pragma once

namespace tov {

void RegisterCardGameComponents();

}  // namespace tov
