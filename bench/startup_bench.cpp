// Start-up to the first frame, headless, on the game's real assets: make the platform and
// the runtime, register the game, boot the title scene, run one frame, tear it all down.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  tov::Log::SetCapture(true);
  tovbench::AllocationMeter allocations;
  for (auto _ : state) {
    tov::HeadlessPlatform platform;
    tov::Runtime runtime(platform, TOVENRA_ASSET_DIR);
    tov::RegisterGame(runtime);
    runtime.Boot("Title");
    if (!runtime.RunFrame()) state.SkipWithError("the first frame did not run");
  }
  allocations.Report(state, "run");
}

BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
