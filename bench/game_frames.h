// Whole frames of the real game at a phone's 1080x1920, drawn headless: shared by the
// scene-frame benchmarks. `range(0)` of the benchmark picks whether each frame is waited for
// on the GPU (1: real time includes the drawing) or not (0: the frame thread's CPU only).
#pragma once

#include <benchmark/benchmark.h>

#include <optional>

#include "engine/hosts/headless_platform.h"
#include "engine/platform/system_language.h"
#include "engine/runtime/runtime.h"

namespace tovbench {

// The real game booted headless at 1080x1920 into `scene`, in `language`, and run for
// `warmFrames` frames, the GPU waited for after them. Without a GL context it skips the
// benchmark and holds no runtime (Runtime() is null).
class BootedGame {
 public:
  BootedGame(benchmark::State& state, const char* scene, int warmFrames, tov::SystemLanguage language);
  tov::Runtime* Runtime() { return runtime_ ? &*runtime_ : nullptr; }
  tov::HeadlessPlatform& Platform() { return platform_; }

 private:
  tov::HeadlessPlatform platform_;
  std::optional<tov::Runtime> runtime_;
};

// Boots the game into `scene`, runs `warmFrames` frames, then measures one frame per
// iteration, reporting heap allocations per frame and the last frame's sprites, sprite and
// UI draw calls and UI quads. Skips the benchmark without a GL context.
void MeasureGameFrames(benchmark::State& state, const char* scene, int warmFrames, tov::SystemLanguage language);

}  // namespace tovbench
