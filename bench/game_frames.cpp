#include "bench/game_frames.h"

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"

namespace tovbench {

void MeasureGameFrames(benchmark::State& state, const char* scene, int warmFrames, tov::SystemLanguage language) {
  tov::Log::SetCapture(true);
  tov::HeadlessPlatform platform;
  platform.SetScreenSize({1080, 1920});
  platform.SetSystemLanguage(language);
  if (!platform.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  tov::Runtime runtime(platform, TOVENRA_ASSET_DIR);
  tov::RegisterGame(runtime);
  runtime.Boot(scene);
  for (int i = 0; i < warmFrames; ++i) runtime.RunFrame();
  tov::Graphics::Finish();
  const bool wait = state.range(0) != 0;

  AllocationMeter allocations;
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
  state.counters["uiQuads"] = benchmark::Counter(stats.uiQuads);
}

}  // namespace tovbench
