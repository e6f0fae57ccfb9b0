#include "engine/platform/platform.h"

#include "engine/gui/gui.h"

namespace tov {

// Out of line so that platform.h needs only a declaration of Gui.
std::unique_ptr<Gui> Platform::CreateGui() { return nullptr; }

}  // namespace tov
