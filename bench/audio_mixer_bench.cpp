// The audio mixer with the sound manager's full load: 17 sources playing at once (16 sound
// effects and the music), all looping so none drops out. BM_AudioMixOneSecond mixes one second
// of output per iteration in the OpenAL device's 512-frame blocks, at the clips' own rate
// and with resampling; its time is the CPU cost per second of audio. BM_AudioSilentFrame is one
// frame of the silent device, BM_AudioSourcePlay restarts every source; both report allocations.
// BM_AudioMusicFrame is one 60 Hz frame of the title music (its Ogg file, looping, resampled
// to 48 kHz) decoded whole beforehand or streamed: the streamed figure includes decoding.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/audio/audio_decoders.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_list.h"

namespace {

constexpr int cClipRate = 44100;
constexpr int cSources = 17;
constexpr std::size_t cBlockFrames = 512;

std::shared_ptr<tov::AudioClip> Tone(int channels, double seconds, double hertz) {
  const auto frames = static_cast<std::size_t>(seconds * cClipRate);
  std::vector<float> samples(frames * channels);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.1f * static_cast<float>(std::sin(6.283185307 * hertz * double(i / channels) / cClipRate));
  return tov::AudioClip::FromSamples("tone", channels, cClipRate, std::move(samples));
}

struct SeventeenSources {
  SeventeenSources() {
    auto effect = Tone(1, 0.7, 660.0);
    auto music = Tone(2, 20.0, 220.0);
    for (int i = 0; i < cSources; ++i) {
      live.Add(sources[i]);
      sources[i].SetClip(i == 0 ? music : effect);
      sources[i].loop = true;
      sources[i].volume = 0.8f;
      sources[i].Play();
    }
  }
  tov::AudioSourceList live;
  tov::AudioSource sources[cSources];
};

void BM_AudioMixOneSecond(benchmark::State& state) {
  const int outputRate = static_cast<int>(state.range(0));
  SeventeenSources scene;
  tov::AudioMixer mixer(outputRate);
  std::vector<float> block(cBlockFrames * tov::AudioMixer::cChannels);
  const std::size_t blocks = (static_cast<std::size_t>(outputRate) + cBlockFrames - 1) / cBlockFrames;
  tovbench::AllocationMeter allocations;
  for (auto _ : state) {
    for (std::size_t b = 0; b < blocks; ++b) mixer.Mix(scene.live, block.data(), cBlockFrames);
    benchmark::DoNotOptimize(block.data());
  }
  allocations.Report(state, "second");
  state.SetLabel(outputRate == cClipRate ? "clips at the output rate" : "clips resampled");
}
BENCHMARK(BM_AudioMixOneSecond)->Arg(44100)->Arg(48000)->Unit(benchmark::kMicrosecond);

void BM_AudioSilentFrame(benchmark::State& state) {
  SeventeenSources scene;
  auto device = tov::CreateSilentAudioDevice();
  tovbench::AllocationMeter allocations;
  for (auto _ : state) device->Update(scene.live, 1.0 / 60.0);
  allocations.Report(state, "frame");
}
BENCHMARK(BM_AudioSilentFrame);

void BM_AudioSourcePlay(benchmark::State& state) {
  SeventeenSources scene;
  tovbench::AllocationMeter allocations;
  for (auto _ : state) {
    for (tov::AudioSource& source : scene.sources) source.Play();
  }
  allocations.Report(state, "17 plays");
}
BENCHMARK(BM_AudioSourcePlay);

void BM_AudioMusicFrame(benchmark::State& state) {
  const bool streamed = state.range(0) != 0;
  const std::string file = TOVENRA_ASSET_DIR "/../web-generated/Audio/BGM/tovenrabgm.ogg";
  std::shared_ptr<tov::AudioClip> clip;
  if (streamed) {
    clip = tov::AudioClip::Load(file, tov::AudioClip::Use::Music);
  } else {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto decoded = tov::audio_detail::DecodeVorbis(bytes, file);
    clip = tov::AudioClip::FromSamples("tovenrabgm", decoded.channels, decoded.sampleRate, std::move(decoded.samples));
  }
  tov::AudioSourceList live;
  tov::AudioSource source;
  live.Add(source);
  source.SetClip(clip);
  source.loop = true;
  source.Play();
  constexpr int cOutputRate = 48000;
  constexpr std::size_t cFrameFrames = cOutputRate / 60;
  tov::AudioMixer mixer(cOutputRate);
  std::vector<float> block(cFrameFrames * tov::AudioMixer::cChannels);
  tovbench::AllocationMeter allocations;
  for (auto _ : state) {
    mixer.Mix(live, block.data(), cFrameFrames);
    benchmark::DoNotOptimize(block.data());
  }
  allocations.Report(state, "frame");
  state.SetLabel(streamed ? "streamed" : "whole");
}
BENCHMARK(BM_AudioMusicFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
