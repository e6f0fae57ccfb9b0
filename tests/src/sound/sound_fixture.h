// A headless runtime with a sound manager on small clips of known lengths, written as WAV
// files into the test's asset folder, and the run's empty in-memory preferences store.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "src/sound/sound_manager.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {

using Handle = SoundManager::Handle;

// A mono WAV of `seconds` at a low rate (content does not matter, length does).
inline void WriteWav(const std::filesystem::path& path, float seconds) {
  constexpr int cRate = 4000;
  WriteFile(path, Pcm16Wav(1, cRate, std::vector<float>(static_cast<std::size_t>(seconds * cRate), 0.25f)));
}

class SoundFixture : public RuntimeTest {
 protected:
  // SE indexes follow the file names: se_blip 0, se_long 1, se_mid 2; BGM: bgm_theme 0, bgm_wait 1.
  static constexpr float cBlipSeconds = 0.1f;
  static constexpr float cLongSeconds = 3.0f;
  static constexpr float cThemeSeconds = 25.0f;
  static constexpr float cFrame = 1.0f / 60.0f;

  void WriteClips() {
    WriteWav(assets / "Audio/SE/se_long.wav", cLongSeconds);
    WriteWav(assets / "Audio/SE/se_blip.wav", cBlipSeconds);
    WriteWav(assets / "Audio/SE/se_mid.wav", 0.5f);
    WriteWav(assets / "Audio/BGM/bgm_wait.wav", 2.0f);
    WriteWav(assets / "Audio/BGM/bgm_theme.wav", cThemeSeconds);
  }

  SoundManager& CreateManager() { return runtime->CreateObject("Instance").AddComponent<SoundManager>(); }

  // Runs frames until `done` holds, at most `limit`; returns how many ran (limit + 1: never).
  template <class F>
  int RunUntil(F done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      RunFrames(1);
      if (done()) return i;
    }
    return limit + 1;
  }
};

// With the clips written and the manager made.
class SoundManagerTest : public SoundFixture {
 protected:
  SoundManagerTest() {
    WriteClips();
    manager = &CreateManager();
  }

  AudioSource& Channel(Handle* handle) { return manager->GetSeAudioSource(handle); }
  AudioSource& Bgm() { return manager->GetBgmAudioSource(); }

  SoundManager* manager = nullptr;
};

}  // namespace tov::testing
