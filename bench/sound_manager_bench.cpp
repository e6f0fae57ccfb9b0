// The sound manager's costs: starting an SE (both passes over the 16 channels, the name
// lookup, the channel start), a request that finds every channel busy, a repeated request
// in the same frame, and the per-frame pass over 17 playing channels. None of these may
// allocate: the counters "allocs/play" and "allocs/frame" should read 0.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "src/game.h"
#include "src/sound/sound_manager.h"

namespace {

constexpr int cClips = tov::SoundManager::cNumChannel;

void WriteWav(const std::filesystem::path& path, float seconds) {
  constexpr std::uint32_t cRate = 4000;
  auto frames = static_cast<std::uint32_t>(seconds * cRate);
  std::vector<char> bytes;
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
  tag("RIFF");
  put(36 + frames * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(cRate, 4);
  put(cRate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) put(i % 20 < 10 ? 2000u : 63536u, 2);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A headless runtime whose manager has cClips SE clips (names past the short-string buffer,
// as the game's are; long enough to outlast a measurement) and one BGM.
struct SoundBench {
  SoundBench() {
    tov::Log::SetCapture(true);
    tov::RegisterGameComponents();
    for (int i = 0; i < cClips; ++i) {
      names.push_back("Tovenra_bench_se_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
      WriteWav(root / "Audio/SE" / (names.back() + ".wav"), 60.0f);
    }
    WriteWav(root / "Audio/BGM/Tovenra_bench_bgm.wav", 60.0f);
    runtime = std::make_unique<tov::Runtime>(platform, root);
    manager = &runtime->CreateObject("Instance").AddComponent<tov::SoundManager>();
    runtime->RunFrame();
  }
  ~SoundBench() {
    runtime.reset();
    std::filesystem::remove_all(root);
  }

  std::filesystem::path root = std::filesystem::temp_directory_path() / "tovenra-sound-bench";
  std::vector<std::string> names;
  tov::HeadlessPlatform platform;
  std::unique_ptr<tov::Runtime> runtime;
  tov::SoundManager* manager = nullptr;
};

// Each iteration frees every channel and starts 16 different clips, so each PlaySe runs the
// first pass in full and the second up to the next free channel.
void BM_PlaySeStart(benchmark::State& state) {
  SoundBench bench;
  const std::uint64_t start = tovbench::AllocationCount();
  for (auto _ : state) {
    bench.manager->StopSe();
    for (const std::string& name : bench.names) benchmark::DoNotOptimize(bench.manager->PlaySe(name));
  }
  const double plays = double(state.iterations()) * cClips;
  state.counters["allocs/play"] =
      benchmark::Counter(plays > 0 ? double(tovbench::AllocationCount() - start) / plays : 0.0);
  state.SetItemsProcessed(state.iterations() * cClips);
}
BENCHMARK(BM_PlaySeStart);

// Every channel busy: both passes in full, and the request is dropped.
void BM_PlaySeAllBusy(benchmark::State& state) {
  SoundBench bench;
  for (const std::string& name : bench.names) bench.manager->PlaySe(name);
  bench.runtime->RunFrame();
  tovbench::AllocationMeter allocations;
  for (auto _ : state) benchmark::DoNotOptimize(bench.manager->PlaySe(bench.names[0]));
  allocations.Report(state, "play");
}
BENCHMARK(BM_PlaySeAllBusy);

// The same SE requested again in its frame: answered by the first pass.
void BM_PlaySeSameFrame(benchmark::State& state) {
  SoundBench bench;
  bench.manager->PlaySe(bench.names[5]);
  tovbench::AllocationMeter allocations;
  for (auto _ : state) benchmark::DoNotOptimize(bench.manager->PlaySe(bench.names[5]));
  allocations.Report(state, "play");
}
BENCHMARK(BM_PlaySeSameFrame);

// The per-frame pass alone, with the BGM (with loop points) and all 16 SE playing.
void BM_SoundManagerUpdate(benchmark::State& state) {
  SoundBench bench;
  for (const std::string& name : bench.names) bench.manager->PlaySe(name);
  bench.manager->PlayBgm(0)->SetBgmLoop(10.0f, 50.0f);
  tovbench::AllocationMeter allocations;
  for (auto _ : state) bench.manager->Update();
  allocations.Report(state, "frame");
  state.SetItemsProcessed(state.iterations() * (cClips + 1));
}
BENCHMARK(BM_SoundManagerUpdate);

}  // namespace
