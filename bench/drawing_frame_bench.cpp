// A frame of the Cubes demo scene: 100 cubes submitted and drawn with depth, the camera's
// depth-and-normals texture, the simple drawing effect over it and the tuning panel (an
// ImGui pass where the build has ImGui), at 540x960. Each iteration is a whole frame,
// waited for on the GPU. Counters: meshes drawn, temporaries in use at the end of the
// frame, heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"

namespace {

void BM_DrawingFrame(benchmark::State& state) {
  tov::Log::SetCapture(true);
  tov::HeadlessPlatform platform;
  platform.SetScreenSize({540, 960});
  if (!platform.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  tov::Runtime runtime(platform, TOVENRA_ASSET_DIR);
  tov::RegisterGame(runtime);
  runtime.LoadSceneNow("Cubes");
  for (int i = 0; i < 3; ++i) runtime.RunFrame();
  tov::Graphics::Finish();

  tovbench::AllocationMeter allocations;
  for (auto _ : state) {
    runtime.RunFrame();
    tov::Graphics::Finish();
  }
  allocations.Report(state);
  const tov::RenderStats& stats = runtime.GetRenderer()->LastFrameStats();
  state.counters["meshes"] = benchmark::Counter(stats.meshes);
  state.counters["temporariesInUse"] = benchmark::Counter(static_cast<double>(stats.temporariesInUse));
}

BENCHMARK(BM_DrawingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
