// Runs frames until the platform asks to quit, waiting between them for the target frame
// rate. Natively a plain loop; in the browser the page drives frames (frame_loop_web.cpp).
#pragma once

#include <functional>

namespace tov {

class Runtime;

// `onQuit` runs once, after the last frame (in the browser the loop outlives main()).
void RunFrameLoop(Runtime& runtime, std::function<void()> onQuit);

}  // namespace tov
