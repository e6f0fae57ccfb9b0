// The runtime's per-frame cost on the headless platform: how much a frame costs per live
// component when the components are idle (no hooks), and when each overrides Update.
// Idle components are meant to cost nothing per frame, so the idle figure should stay
// close to the empty runtime's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"

namespace {

constexpr int cComponentsPerObject = 5;

struct BenchIdle : tov::Component {
  template <class V>
  void fields(V&) {}
};

struct BenchBusy : tov::Component {
  int ticks = 0;
  template <class V>
  void fields(V& v) {
    v("ticks", ticks);
  }
  void Update() override { ++ticks; }
};

void RegisterTypes() {
  tov::ComponentRegistry::Register<BenchIdle>("BenchIdle");
  tov::ComponentRegistry::Register<BenchBusy>("BenchBusy");
}

// range(0): objects, each with cComponentsPerObject components of type C.
template <class C>
void BM_Frame(benchmark::State& state) {
  tov::Log::SetCapture(true);
  RegisterTypes();
  tov::HeadlessPlatform platform;
  tov::Runtime runtime(platform, std::filesystem::temp_directory_path());
  const auto objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    tov::GameObject& o = runtime.CreateObject("Object" + std::to_string(i));
    for (int k = 0; k < cComponentsPerObject; ++k) o.AddComponent<C>();
  }
  // The first frame runs Start and builds the update order; measure the steady state.
  for (int i = 0; i < 3; ++i) runtime.RunFrame();

  tovbench::AllocationMeter allocations;
  for (auto _ : state) runtime.RunFrame();
  allocations.Report(state);

  const std::int64_t components = std::int64_t{objects} * cComponentsPerObject;
  state.SetItemsProcessed(state.iterations() * components);
  state.counters["components"] = benchmark::Counter(double(components));
}

BENCHMARK_TEMPLATE(BM_Frame, BenchIdle)->ArgName("objects")->Arg(0)->Arg(1000);
BENCHMARK_TEMPLATE(BM_Frame, BenchBusy)->ArgName("objects")->Arg(1000);

}  // namespace
