// What belongs to a run: its launch options, its preferences, its audio device and its
// live audio sources. A second run in the same process starts without the first one's;
// preferences kept in a file are saved as the run ends and read by the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_list.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/launch_options.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

class RunStateTest : public testing::RuntimeTest {
 protected:
  void StartNextRun() {
    runtime.reset();
    runtime = std::make_unique<Runtime>(platform, assets);
  }
};

TEST_F(RunStateTest, ASecondRunSeesNoneOfTheFirstRunsLaunchOptionsOrPreferences) {
  LaunchOptions options;
  options.Set("card", "7");
  options.Set("card", "10");  // the later value stands
  runtime->SetLaunchOptions(options);
  runtime->GetPrefs().SetInt("SoundManagerDataMuteKey", 1);
  EXPECT_EQ(runtime->GetLaunchOptions().Get("card"), "10");
  EXPECT_EQ(runtime->GetLaunchOptions().Get("gender"), std::nullopt);

  StartNextRun();
  EXPECT_EQ(runtime->GetLaunchOptions().Get("card"), std::nullopt);
  EXPECT_FALSE(runtime->GetPrefs().HasKey("SoundManagerDataMuteKey"));
  EXPECT_EQ(runtime->GetPrefs().StoreName(), "memory");
}

// Hands each run a silent device that keeps a count of the devices alive and of the
// frames each one was given.
class CountingAudioPlatform final : public HeadlessPlatform {
 public:
  struct Counts {
    int open = 0;
    std::vector<int> framesByDevice;  // in the order the devices were opened
  };

  std::unique_ptr<AudioDevice> OpenAudioDevice() const override { return std::make_unique<Device>(counts_); }
  const Counts& GetCounts() const { return counts_; }

 private:
  class Device final : public AudioDevice {
   public:
    explicit Device(Counts& counts) : counts_(counts), index_(counts.framesByDevice.size()) {
      ++counts_.open;
      counts_.framesByDevice.push_back(0);
    }
    ~Device() override { --counts_.open; }
    std::string_view Name() const override { return "silent"; }
    void Update(AudioSourceList& sources, double deltaSeconds) override {
      ++counts_.framesByDevice[index_];
      AudioMixer::Advance(sources, deltaSeconds);
    }

   private:
    Counts& counts_;
    std::size_t index_;
  };

  mutable Counts counts_;
};

TEST_F(RunStateTest, EachRunHasAnAudioDeviceAndLiveSourcesOfItsOwn) {
  CountingAudioPlatform counting;
  const auto& counts = counting.GetCounts();
  runtime.reset();
  runtime = std::make_unique<Runtime>(counting, assets);
  auto& source = runtime->CreateObject("Speaker").AddComponent<AudioSource>();
  source.SetClip(AudioClip::FromSamples("tone", 1, 6000, std::vector<float>(6000, 0.5f)));
  source.loop = true;
  source.Play();
  RunFrames(3);
  EXPECT_EQ(runtime->GetAudioSources().First(), &source);
  EXPECT_FLOAT_EQ(source.Time(), 3.0f / 60.0f);

  runtime.reset();  // the source still playing as its run ends
  EXPECT_EQ(counts.open, 0) << "the device goes with its run";
  runtime = std::make_unique<Runtime>(counting, assets);
  EXPECT_EQ(runtime->GetAudioSources().First(), nullptr);
  RunFrames(2);
  EXPECT_EQ(counts.open, 1);
  EXPECT_EQ(counts.framesByDevice, (std::vector<int>{3, 2}));
  runtime.reset();
}

TEST_F(RunStateTest, PreferencesInThePlatformsFileAreSavedAsTheRunEnds) {
  const std::filesystem::path file = assets / "config" / "preferences.json";
  platform.SetPrefsFile(file);
  StartNextRun();
  EXPECT_EQ(runtime->GetPrefs().StoreName(), file.string());
  runtime->GetPrefs().SetFloat("SoundManagerDataSeVolumeKey", 0.5f);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the run ends";

  StartNextRun();
  EXPECT_EQ(runtime->GetPrefs().GetFloat("SoundManagerDataSeVolumeKey", 1.0f), 0.5f);
  EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace tov
