// A whole frame of the real main-game scene at 1080x1920 headless: the persistent object's
// components, the round, event streams, the distortion, the camera with the twist and the
// shaker, and the screen-space UI (buttons, labels, the message line). The phone lies face
// up and still, the check button shown, as while the players look at a card.
//   BM_MainGameFrame/gpu:1  each frame waited for on the GPU (real time includes the
//                           software rasteriser's drawing here)
//   BM_MainGameFrame/gpu:0  the frame thread's CPU time only, no wait
// Counters: sprite and UI draw calls, UI quads, heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"

namespace {

void BM_MainGameFrame(benchmark::State& state) {
  tov::Log::SetCapture(true);
  tov::HeadlessPlatform platform;
  platform.SetScreenSize({1080, 1920});
  platform.SetSystemLanguage(tov::SystemLanguage::Japanese);
  if (!platform.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  tov::Runtime runtime(platform, TOVENRA_ASSET_DIR);
  tov::RegisterGame(runtime);
  runtime.Boot("MainGame");
  for (int i = 0; i < 30; ++i) runtime.RunFrame();  // the check button is up by now
  tov::Graphics::Finish();
  const bool wait = state.range(0) != 0;

  tovbench::AllocationMeter allocations;
  for (auto _ : state) {
    runtime.RunFrame();
    if (wait) tov::Graphics::Finish();
  }
  allocations.Report(state);
  tov::Graphics::Finish();
  const tov::RenderStats& stats = runtime.GetRenderer()->LastFrameStats();
  state.counters["drawCalls"] = benchmark::Counter(stats.drawCalls);
  state.counters["uiDrawCalls"] = benchmark::Counter(stats.uiDrawCalls);
  state.counters["uiQuads"] = benchmark::Counter(stats.uiQuads);
}

BENCHMARK(BM_MainGameFrame)->ArgName("gpu")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainGameFrame)->ArgName("gpu")->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
