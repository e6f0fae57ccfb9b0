// Registers the image-effect component types by name.
#pragma once

namespace tov {

void RegisterEffectComponents();

}  // namespace tov
