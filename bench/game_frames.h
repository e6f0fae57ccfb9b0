// Whole frames of the real game at a phone's 1080x1920, drawn headless: shared by the
// scene-frame benchmarks. `range(0)` of the benchmark picks whether each frame is waited for
// on the GPU (1: real time includes the drawing) or not (0: the frame thread's CPU only).
#pragma once

#include <benchmark/benchmark.h>

#include "engine/platform/system_language.h"

namespace tovbench {

// Boots the game into `scene`, runs `warmFrames` frames, then measures one frame per
// iteration, reporting heap allocations per frame and the last frame's sprites, sprite and
// UI draw calls and UI quads. Skips the benchmark without a GL context.
void MeasureGameFrames(benchmark::State& state, const char* scene, int warmFrames, tov::SystemLanguage language);

}  // namespace tovbench
