/*
 * Reads the clock three times round two calls in each iteration, the middle reading shared, so the
 * two spans add up exactly to the manual time.
 */
#include "bench/interleaved.h"

#include <cctype>
#include <chrono>

namespace tovbench {

void MeasureInterleaved(benchmark::State& state, const std::string& name, const std::function<void()>& reference,
                        const std::function<void()>& game) {
  using Clock = std::chrono::steady_clock;
  // The braces zero the sums; a duration left default-initialised holds an indeterminate count.
  Clock::duration referenceTime{}, gameTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    reference();
    const Clock::time_point between = Clock::now();
    game();
    const Clock::time_point end = Clock::now();
    referenceTime += between - start;
    gameTime += end - between;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  const double iterations = static_cast<double>(state.iterations());
  const double referenceMs = std::chrono::duration<double, std::milli>(referenceTime).count() / iterations;
  const double gameMs = std::chrono::duration<double, std::milli>(gameTime).count() / iterations;
  std::string capitalised = name;
  // "floor" becomes "Floor" for the gameOverFloor counter. The unsigned char cast is there because
  // toupper is undefined for negative values.
  if (!capitalised.empty())
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
  state.counters[name + "Ms"] = benchmark::Counter(referenceMs);
  state.counters["gameMs"] = benchmark::Counter(gameMs);
  // Both means share one divisor, so this is also the ratio of the sums: 30 ms over 12 ms gives
  // 2.5.
  state.counters["gameOver" + capitalised] = benchmark::Counter(gameMs / referenceMs);
}

}  // namespace tovbench
