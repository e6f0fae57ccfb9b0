// The browser's frame loop, inverted: a page may not block, so instead of looping, this
// asks the browser to call back at every display refresh and returns at once; main()
// then returns too, and the page keeps the program alive (the runtime is not exited when
// main returns). Each callback asks the pacer whether a game frame is due at the clock's
// target rate, which the game changes while running, and runs one if so.
//
// requestAnimationFrame rather than a timer: it is aligned with the display, and it
// pauses in background tabs, where a timer would go on spending the battery.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/hosts/detail/frame_pacer.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"

// What the page and the benchmarks read of the loop: the first frame drawn (a performance
// mark and an event, which also take the loading line away), the frames run, and the work
// time of the latest.
// clang-format off
EM_JS(void, tovenra_web_frame_ran, (double workMs, int first), {
  Module["lastFrameWorkMs"] = workMs;
  Module["framesRun"] = (Module["framesRun"] || 0) + 1;
  if (first) {
    performance.mark("tovenra-first-frame");
    window.dispatchEvent(new Event("tovenra-first-frame"));
  }
});
// clang-format on

namespace tov {
namespace {

// Owns what RunFrameLoop was given for as long as the page runs frames.
struct WebFrameLoop {
  Runtime& runtime;
  std::function<void()> onQuit;
  int pacedRate = 0;
  FramePacer pacer{0.0};
  bool ranFrame = false;
};

EM_BOOL OnAnimationFrame(double nowMs, void* user) {
  auto* loop = static_cast<WebFrameLoop*>(user);
  const int rate = loop->runtime.GetClock().TargetFrameRate();
  if (rate != loop->pacedRate) {
    loop->pacer.SetTargetRate(rate);
    loop->pacedRate = rate;
  }
  if (!loop->pacer.ShouldRun(nowMs)) return EM_TRUE;
  const double startMs = emscripten_get_now();
  const bool goOn = loop->runtime.RunFrame();
  tovenra_web_frame_ran(emscripten_get_now() - startMs, loop->ranFrame ? 0 : 1);
  loop->ranFrame = true;
  if (goOn) return EM_TRUE;
  // The quit call may free the runtime, so the loop lets go of it first.
  std::function<void()> onQuit = std::move(loop->onQuit);
  delete loop;
  if (onQuit) onQuit();
  return EM_FALSE;
}

}  // namespace

void RunFrameLoop(Runtime& runtime, std::function<void()> onQuit) {
  emscripten_request_animation_frame_loop(&OnAnimationFrame, new WebFrameLoop{runtime, std::move(onQuit)});
}

}  // namespace tov
