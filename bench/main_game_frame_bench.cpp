// A whole frame of the real main-game scene at 1080x1920 headless: the persistent object's
// components, the round, event streams, the distortion, the camera with the twist and the
// shaker, and the screen-space UI (buttons, labels, the message line). The phone lies face
// up and still, the check button shown, as while the players look at a card.
//   BM_MainGameFrame/gpu:1  each frame waited for on the GPU (real time includes the
//                           software rasteriser's drawing here)
//   BM_MainGameFrame/gpu:0  the frame thread's CPU time only, no wait
// Counters: sprites, sprite and UI draw calls, UI quads, heap allocations per frame.
#include "bench/game_frames.h"

namespace {

void BM_MainGameFrame(benchmark::State& state) {
  // Thirty frames lying still: the check button is up by then.
  tovbench::MeasureGameFrames(state, "MainGame", 30, tov::SystemLanguage::Japanese);
}

BENCHMARK(BM_MainGameFrame)->ArgName("gpu")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainGameFrame)->ArgName("gpu")->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
