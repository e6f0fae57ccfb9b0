/*
 * Asks the current runtime on every call, caching no GUI here.
 */
#include "engine/gui/gui.h"

#include "engine/runtime/runtime.h"

namespace tov {

Gui& Gui::Current() { return Runtime::Current().GetGui(); }

}  // namespace tov
