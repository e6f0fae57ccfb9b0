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

#include "bench/game_frames.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"

namespace {

void BM_TitleFrame(benchmark::State& state) {
  // Long enough for the blinks under way to reach their steady number (the routine pool
  // grows to it, then recycles).
  tovbench::MeasureGameFrames(state, "Title", 240, tov::SystemLanguage::English);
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
