// The title screen at 1080x1920 headless: a whole frame with the wall of 686 blinking
// portraits (4,116 sprites in one batch), the logo and the four buttons; and loading each
// scene until its first frame has run (the title's first frame builds the wall).
//   BM_TitleFrame/gpu:1   each frame waited for on the GPU (real time includes the
//                         software rasteriser's drawing here)
//   BM_TitleFrame/gpu:0   the frame thread's CPU time only
//   BM_LoadScene/NAME     from the request to the end of the scene's first frame, no drawing
// Counters: sprites, sprite and UI draw calls, heap allocations per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"

namespace {

void BM_TitleFrame(benchmark::State& state) {
  tov::Log::SetCapture(true);
  tov::HeadlessPlatform platform;
  platform.SetScreenSize({1080, 1920});
  if (!platform.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  tov::Runtime runtime(platform, TOVENRA_ASSET_DIR);
  tov::RegisterGame(runtime);
  runtime.Boot("Title");
  // Long enough for the blinks under way to reach their steady number (the routine pool
  // grows to it, then recycles).
  for (int i = 0; i < 240; ++i) runtime.RunFrame();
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
  state.counters["sprites"] = benchmark::Counter(stats.sprites);
  state.counters["drawCalls"] = benchmark::Counter(stats.drawCalls);
  state.counters["uiDrawCalls"] = benchmark::Counter(stats.uiDrawCalls);
}

BENCHMARK(BM_TitleFrame)->ArgName("gpu")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TitleFrame)->ArgName("gpu")->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state, const std::string& scene) {
  tov::Log::SetCapture(true);
  tov::HeadlessPlatform platform;
  tov::Runtime runtime(platform, TOVENRA_ASSET_DIR);
  tov::RegisterGame(runtime);
  runtime.Boot("Title");
  runtime.RunFrame();
  for (auto _ : state) {
    runtime.LoadScene(scene);
    runtime.RunFrame();  // the request is carried out at the end of this frame
    runtime.RunFrame();  // the scene's first frame: Start hooks (the wall, the first card)
  }
}

BENCHMARK_CAPTURE(BM_LoadScene, Title, std::string("Title"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, MainGame, std::string("MainGame"))->Unit(benchmark::kMillisecond);

}  // namespace
