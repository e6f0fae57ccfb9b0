// The GUI drawn through Dear ImGui with its OpenGL ES 3 renderer, over the screen after
// the cameras. The pointer comes from the frame's input; a platform that has a keyboard
// forwards its events to ImGui itself (the desktop platform does, through ImGui's SDL2
// backend).
#pragma once

#include <functional>
#include <memory>

#include "engine/gui/gui.h"

namespace tov {

class Platform;

// nullptr in builds without ImGui. Needs the renderer's GL context current. `shutdown`
// runs just before the ImGui context goes (a platform backend's own shutdown).
std::unique_ptr<Gui> CreateImGuiGui(Platform& platform, std::function<void()> shutdown = {});

}  // namespace tov
