// Loading a scene file of 1,000 objects with Runtime::LoadSceneNow. Each object has two
// components with a few fields and a reference field, so the figure covers reading the
// file, building objects, reading fields, resolving references and running Awake.
// Variants: a flat file (1,000 top-level objects) and a grouped one (10 top-level objects
// of 99 children each); loading into an empty scene and over a scene of the same size;
// and parsing the file alone, to tell JSON cost from building cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_builder.h"

namespace {

constexpr int cObjects = 1000;
constexpr int cGroups = 10;
constexpr int cPerGroup = cObjects / cGroups - 1;  // a group object and its children make 100

struct BenchSprite : tov::Component {
  std::string sprite;
  glm::vec3 tint{1.0f};
  float alpha = 1.0f;
  int order = 0;
  tov::Ref<tov::GameObject> target;
  template <class V>
  void fields(V& v) {
    v("sprite", sprite);
    v("tint", tint);
    v("alpha", alpha);
    v("order", order);
    v("target", target);
  }
};

struct BenchMover : tov::Component {
  float speed = 0.0f;
  bool loop = false;
  std::vector<float> waypoints;
  tov::Ref<BenchSprite> follow;
  template <class V>
  void fields(V& v) {
    v("speed", speed);
    v("loop", loop);
    v("waypoints", waypoints);
    v("follow", follow);
  }
  // Scene objects usually do some set-up when they are made.
  void Awake() override { waypoints.push_back(speed); }
};

void RegisterTypes() {
  tov::ComponentRegistry::Register<BenchSprite>("BenchSprite");
  tov::ComponentRegistry::Register<BenchMover>("BenchMover");
}

nlohmann::json MakeObject(int index, const std::string& name, const std::string& targetPath,
                          const std::string& followPath) {
  using nlohmann::json;
  float f = static_cast<float>(index);
  return json{
      {"name", name},
      {"position", {f * 0.5f, -f * 0.25f, 0.0f}},
      {"components", json::array({
                         json{{"type", "BenchSprite"},
                              {"fields",
                               {{"sprite", "portrait_" + std::to_string(index % 18)},
                                {"tint", {1.0f, 0.8f, 0.6f}},
                                {"alpha", 0.75f},
                                {"order", index},
                                {"target", targetPath}}}},
                         json{{"type", "BenchMover"},
                              {"fields",
                               {{"speed", 1.5f + f},
                                {"loop", index % 2 == 0},
                                {"waypoints", {0.0f, 1.0f, 2.0f}},
                                {"follow", followPath}}}},
                     })},
  };
}

nlohmann::json MakeFlatScene() {
  auto path = [](int i) { return "Object" + std::to_string(i % cObjects); };
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < cObjects; ++i) objects.push_back(MakeObject(i, path(i), path(i + 1), path(i + 7)));
  return {{"objects", objects}};
}

nlohmann::json MakeGroupedScene() {
  // Object i of group g lives at "Group<g>/Item<i>"; references point into the next groups.
  auto item = [](int g, int i) {
    return "Group" + std::to_string(g % cGroups) + "/Item" + std::to_string(i % cPerGroup);
  };
  nlohmann::json objects = nlohmann::json::array();
  int index = 0;
  for (int g = 0; g < cGroups; ++g) {
    nlohmann::json group = MakeObject(index++, "Group" + std::to_string(g), item(g + 1, g), item(g + 2, g));
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < cPerGroup; ++i)
      children.push_back(MakeObject(index++, "Item" + std::to_string(i), item(g + 1, i + 1), item(g + 3, i + 7)));
    group["children"] = children;
    objects.push_back(group);
  }
  return {{"objects", objects}};
}

// A temporary asset folder with scenes/Flat.json, scenes/Grouped.json and scenes/Empty.json;
// removed again when the benchmark ends.
struct TempAssets {
  std::filesystem::path root;

  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovenra_scene_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    root = pattern;
    std::filesystem::create_directories(root / "scenes");
    Write("Flat", MakeFlatScene());
    Write("Grouped", MakeGroupedScene());
    Write("Empty", {{"objects", nlohmann::json::array()}});
  }
  ~TempAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  std::filesystem::path Scene(const std::string& name) const { return root / "scenes" / (name + ".json"); }
  void Write(const std::string& name, const nlohmann::json& scene) const {
    std::ofstream(Scene(name)) << scene.dump(2);
  }
};

// range(0): 0 loads into an empty scene (the old one is unloaded untimed), 1 loads over a
// scene of the same size (unloading it is part of the figure).
void LoadScene(benchmark::State& state, const std::string& sceneName) {
  tov::Log::SetCapture(true);
  RegisterTypes();
  TempAssets assets;
  tov::HeadlessPlatform platform;
  tov::Runtime runtime(platform, assets.root);
  const bool overLoadedScene = state.range(0) == 1;
  runtime.LoadSceneNow(sceneName);  // warm the file cache and the registry

  std::uint64_t allocations = 0;
  for (auto _ : state) {
    if (!overLoadedScene) {
      state.PauseTiming();
      runtime.LoadSceneNow("Empty");
      state.ResumeTiming();
    }
    std::uint64_t before = tovbench::AllocationCount();
    runtime.LoadSceneNow(sceneName);
    allocations += tovbench::AllocationCount() - before;
  }
  if (!runtime.Find(sceneName == "Flat" ? "Object999" : "Group9/Item98")) state.SkipWithError("scene did not load");

  state.SetItemsProcessed(state.iterations() * cObjects);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(assets.Scene(sceneName))));
  state.counters["allocs/load"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}

void BM_SceneLoad_Flat(benchmark::State& state) { LoadScene(state, "Flat"); }
void BM_SceneLoad_Grouped(benchmark::State& state) { LoadScene(state, "Grouped"); }

void BM_SceneParseOnly(benchmark::State& state) {
  TempAssets assets;
  const std::filesystem::path file = assets.Scene("Flat");
  tovbench::AllocationMeter allocations;
  for (auto _ : state) benchmark::DoNotOptimize(tov::SceneBuilder::ReadJsonFile(file, tov::FileKind::Scene));
  allocations.Report(state, "load");
  state.SetItemsProcessed(state.iterations() * cObjects);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

BENCHMARK(BM_SceneLoad_Flat)->ArgName("over_loaded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad_Grouped)->ArgName("over_loaded")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
