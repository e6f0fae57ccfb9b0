// Builds without ImGui (the headless-only build): platforms fall back to the runtime's
// NullGui.
#include "engine/gui/imgui_gui.h"

namespace tov {

std::unique_ptr<Gui> CreateImGuiGui(Platform&, std::function<void()>) { return nullptr; }

}  // namespace tov
