// Value-change observation: 1,000 properties watched with Rx::EveryValueChanged, one frame
// per iteration, when no value changes and when every value changes each frame. The
// figures include the frame itself; BM_Frame<BenchIdle>/objects:0 is the empty frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/rx/rx.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"

namespace {

constexpr int cProperties = 1000;

template <class T>
struct BenchWatched : tov::Component {
  T value{};
  template <class V>
  void fields(V& v) {
    v("value", value);
  }
};

void Change(int& v) { ++v; }
void Change(std::string& v) { v.back() = v.back() == 'a' ? 'b' : 'a'; }

// Holds a runtime with cProperties watched components, each observed by one subscription.
template <class T>
struct WatchedScene {
  tov::HeadlessPlatform platform;
  tov::Runtime runtime{platform, std::filesystem::temp_directory_path()};
  std::vector<BenchWatched<T>*> watched;
  std::int64_t delivered = 0;

  explicit WatchedScene(const T& initial) {
    tov::Log::SetCapture(true);
    tov::ComponentRegistry::Register<BenchWatched<int>>("BenchWatchedInt");
    tov::ComponentRegistry::Register<BenchWatched<std::string>>("BenchWatchedString");
    for (int i = 0; i < cProperties; ++i) {
      auto& c = runtime.CreateObject("Watched" + std::to_string(i)).AddComponent<BenchWatched<T>>();
      c.value = initial;
      watched.push_back(&c);
      // Read by reference, as game code watching a string would: compared in place, no copy.
      tov::Rx::EveryValueChanged(c, [&c]() -> const T& {
        return c.value;
      }).Subscribe([this](const T&) {
          ++delivered;
        }).AddTo(c);
    }
    for (int i = 0; i < 3; ++i) runtime.RunFrame();
  }
};

template <class T>
void Run(benchmark::State& state, const T& initial, bool changeEveryFrame) {
  WatchedScene<T> scene(initial);
  std::int64_t deliveredBefore = scene.delivered;
  tovbench::AllocationMeter allocations;
  for (auto _ : state) {
    if (changeEveryFrame) {
      for (auto* c : scene.watched) Change(c->value);
    }
    scene.runtime.RunFrame();
  }
  allocations.Report(state);
  state.SetItemsProcessed(state.iterations() * cProperties);
  state.counters["deliveries/frame"] =
      benchmark::Counter(double(scene.delivered - deliveredBefore) / double(state.iterations()));
}

void BM_ValueChangeInt_Unchanged(benchmark::State& state) { Run(state, 0, false); }
void BM_ValueChangeInt_EveryFrame(benchmark::State& state) { Run(state, 0, true); }
// Longer than the small-string buffer, so each copy of the value allocates. The getters
// return by value (the stream's value type is the getter's result type), so the string
// cases show what a copy per property per frame costs.
const std::string cLongText = "a label long enough to live on the heap: a";
void BM_ValueChangeString_Unchanged(benchmark::State& state) { Run(state, cLongText, false); }
void BM_ValueChangeString_EveryFrame(benchmark::State& state) { Run(state, cLongText, true); }

BENCHMARK(BM_ValueChangeInt_Unchanged);
BENCHMARK(BM_ValueChangeInt_EveryFrame);
BENCHMARK(BM_ValueChangeString_Unchanged);
BENCHMARK(BM_ValueChangeString_EveryFrame);

}  // namespace
