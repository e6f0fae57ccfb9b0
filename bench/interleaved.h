// A game frame against a reference drawing in one run: each iteration draws the reference,
// then a whole frame of the game, so that load on a shared machine weighs on both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace tovbench {

// Times `reference` and `game` one after the other in every iteration (each must wait for
// its GPU work); the iteration's manual time is their sum. Reports `<name>Ms`, `gameMs` and
// `gameOver<Name>` (the ratio of the means), `name` given in lower case ("floor").
void MeasureInterleaved(benchmark::State& state, const std::string& name, const std::function<void()>& reference,
                        const std::function<void()>& game);

}  // namespace tovbench
