// The whole game with no sound output: the audio device falls back to silence with one
// line saying why, and the game boots, plays its clips (their positions still follow the
// clock) and runs its frames as with a device. OpenAL Soft reads ALSOFT_DRIVERS once per
// process, so the run happens in a child process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "src/sound/sound_manager.h"
#include "tests/support/game_fixture.h"

namespace tov {
namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "failed: %s\n", what);
  for (const std::string& line : Log::Lines()) std::fprintf(stderr, "log: %s\n", line.c_str());
  std::exit(1);
}

// A headless platform that hands its runs the system's sound output, as the desktop does
// (at once rather than after the first frame).
class SystemOutputPlatform final : public HeadlessPlatform {
 public:
  std::unique_ptr<AudioDevice> OpenAudioDevice() const override { return OpenSystemAudioDevice(); }
};

class NoAudioDeviceTest : public testing::GameAssetsTest {
 protected:
  void StartRunOn(Platform& output) {
    runtime.reset();
    runtime = std::make_unique<Runtime>(output, TOVENRA_ASSET_DIR);
    RegisterGame(*runtime);
  }
};

TEST_F(NoAudioDeviceTest, TheGamePlaysSilentlyWithOneLineSayingWhy) {
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        SystemOutputPlatform output;
        output.SetSystemLanguage(SystemLanguage::English);
        output.OwnSite().SetRoot(TOVENRA_SITE_DIR);
        StartRunOn(output);
        Require(runtime->GetAudioDevice().Name() == "silent", "the silent device stands in");
        runtime->Boot("Title");
        RunFrames(10);
        SoundManager& sound = *SoundManager::Instance();
        AudioSource& effect = sound.GetSeAudioSource(sound.PlaySe("Tovenra_answer"));
        sound.PlayBgm("tovenrabgm");
        RunFrames(30);
        Require(effect.IsPlaying() && effect.Time() > 0.45f && effect.Time() < 0.55f, "the effect plays on the clock");
        Require(sound.IsBgmPlaying(), "the music plays");
        int deviceLines = 0;
        for (const std::string& line : Log::Lines()) {
          deviceLines += line.find("audio: no device (") != std::string::npos;
          Require(line.find("threw") == std::string::npos, "no hook failed");
        }
        Require(deviceLines == 1, "one line says why");
        runtime.reset();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tov
