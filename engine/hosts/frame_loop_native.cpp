/*
 * Runs frames on the calling thread until RunFrame returns false, then calls onQuit.
 */
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"

namespace tov {

void RunFrameLoop(Runtime& runtime, std::function<void()> onQuit) {
  while (runtime.RunFrame()) runtime.GetPlatform().WaitForNextFrame(runtime.GetClock());
  if (onQuit) onQuit();
}

}  // namespace tov
