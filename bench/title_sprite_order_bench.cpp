// The sprite order's walk over the real title's renderers. BM_SpriteOrder's wall lies
// compact in memory; the title's 5,488 renderers and their objects, copied from templates
// among everything else the scene built, lie scattered over megabytes, and a frame's
// updates and drawing have pushed them out of the caches by the time the next walk comes.
// So between walks a buffer larger than the last-level cache is read, outside the timing;
// only the walk is timed, on a still wall (nothing changed since the last walk).
//   BM_TitleSpriteOrder   CPU time of one walk; counters: renderers, sprites shown
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "bench/game_frames.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_order.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

constexpr std::size_t cEvictionBytes = std::size_t{64} << 20;

void BM_TitleSpriteOrder(benchmark::State& state) {
  tovbench::BootedGame game(state, "Title", 60, tov::SystemLanguage::English);
  if (!game.Runtime()) return;
  const tov::Runtime& runtime = *game.Runtime();

  // The renderer's own list: every renderer of every live object, depth first.
  std::vector<tov::SpriteRenderer*> renderers;
  runtime.VisitAll([&](tov::GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      if (auto* renderer = dynamic_cast<tov::SpriteRenderer*>(&object.ComponentAt(i))) renderers.push_back(renderer);
    }
  });
  tov::SpriteBatch batch;
  tov::SpriteOrder order;
  order.Update(renderers, true, batch);

  std::vector<std::uint64_t> eviction(cEvictionBytes / sizeof(std::uint64_t), 1);
  std::uint64_t sink = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sink += std::accumulate(eviction.begin(), eviction.end(), std::uint64_t{0});
    state.ResumeTiming();
    order.Update(renderers, false, batch);
  }
  benchmark::DoNotOptimize(sink);
  state.counters["renderers"] = benchmark::Counter(static_cast<double>(renderers.size()));
  state.counters["sprites"] = benchmark::Counter(static_cast<double>(batch.ShownCount()));
}

BENCHMARK(BM_TitleSpriteOrder)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
