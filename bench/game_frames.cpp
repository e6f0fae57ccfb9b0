/*
 * Runs the untimed boot and warm-up in a constructor and the timed loop in a function that owns
 * the booted game; an empty runtime is the sign that the benchmark was skipped.
 */
#include "bench/game_frames.h"

#include "bench/alloc_counter.h"
#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "src/game.h"

namespace tovbench {

BootedGame::BootedGame(benchmark::State& state, const char* scene, int warmFrames, tov::SystemLanguage language) {
  tov::Log::SetCapture(true);
  platform_.SetScreenSize({1080, 1920});
  platform_.SetSystemLanguage(language);
  if (!platform_.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  // Built in place only once there is a GL context. As the later member it is destroyed before
  // platform_, which it was given.
  runtime_.emplace(platform_, TOVENRA_ASSET_DIR);
  tov::RegisterGame(*runtime_);
  runtime_->Boot(scene);
  for (int i = 0; i < warmFrames; ++i) runtime_->RunFrame();
  // Drains the warm-up's GPU work, so the first timed frame does not pay for it.
  tov::Graphics::Finish();
}

void MeasureGameFrames(benchmark::State& state, const char* scene, int warmFrames, tov::SystemLanguage language) {
  BootedGame game(state, scene, warmFrames, language);
  if (!game.Runtime()) return;
  tov::Runtime& runtime = *game.Runtime();
  const bool wait = state.range(0) != 0;

  AllocationMeter allocations;
  for (auto _ : state) {
    runtime.RunFrame();
    if (wait) tov::Graphics::Finish();
  }
  allocations.Report(state);
  // With gpu:0 the loop waits for nothing, so what is still queued is finished here, outside both
  // figures.
  tov::Graphics::Finish();
  const tov::RenderStats& stats = runtime.GetRenderer()->LastFrameStats();
  state.counters["sprites"] = benchmark::Counter(stats.sprites);
  state.counters["drawCalls"] = benchmark::Counter(stats.drawCalls);
  state.counters["uiDrawCalls"] = benchmark::Counter(stats.uiDrawCalls);
  state.counters["uiQuads"] = benchmark::Counter(stats.uiQuads);
}

}  // namespace tovbench
