// The image pass of the main-game camera: the twist and the shaker blur (the game's own
// effects and shaders) over a 1080x1920 image, against the same camera without effects.
// Each iteration is a whole frame, waited for on the GPU, so real time includes the GPU's
// work (on a software rasteriser, mostly that); CPU time is the frame thread's. Counters:
// full-screen draws and temporaries in use at the end of the frame, heap allocations per
// frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "src/effects/shaker.h"
#include "src/effects/twist.h"
#include "src/game.h"

namespace {

// range(0): 1 with the twist and the shaker, 0 without effects.
void BM_ImagePass(benchmark::State& state) {
  tov::Log::SetCapture(true);
  tov::RegisterGameComponents();
  tov::HeadlessPlatform platform;
  platform.SetScreenSize({1080, 1920});
  if (!platform.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  tov::Runtime runtime(platform, TOVENRA_ASSET_DIR);
  tov::GameObject& cameraObject = runtime.CreateObject("Camera");
  cameraObject.transform.localPosition = {0, 0, -10};
  cameraObject.AddComponent<tov::Camera>();
  if (state.range(0)) {
    // Full distortion, as at the start of a card.
    cameraObject.AddComponent<tov::Twist>().SetVal(0.1f);
    cameraObject.AddComponent<tov::Shaker>().SetVal(100.0f);
  }
  for (int i = 0; i < 3; ++i) runtime.RunFrame();
  tov::Graphics::Finish();

  tovbench::AllocationMeter allocations;
  for (auto _ : state) {
    runtime.RunFrame();
    tov::Graphics::Finish();
  }
  allocations.Report(state);
  const tov::RenderStats& stats = runtime.GetRenderer()->LastFrameStats();
  state.counters["blits"] = benchmark::Counter(stats.blits);
  state.counters["temporariesInUse"] = benchmark::Counter(static_cast<double>(stats.temporariesInUse));
}

BENCHMARK(BM_ImagePass)->ArgName("effects")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
