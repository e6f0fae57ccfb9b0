// The audio device seam: where the mix of a run's live sources goes, once per frame.
//
// Two backends: OpenAL (desktop, and the browser through Emscripten's OpenAL over Web
// Audio) and a silent one (headless, and wherever no sound output opens). Both advance the
// sources' play state and positions the same way, so tests and scripted play behave as on
// a device. Each run has a device of its own: its platform hands it over as the runtime is
// made (Platform::OpenAudioDevice: OpenAudioDeviceAfterFirstFrame() on the desktop and in
// the browser, a silent one in headless runs), and the runtime frees it as the run ends.
#pragma once

#include <memory>
#include <string_view>

namespace tov {

class AudioSourceList;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // "silent" or "openal".
  virtual std::string_view Name() const = 0;
  // Called once per frame, after the game's updates: hands what `sources` play to the
  // output and advances their positions — by `deltaSeconds` of game time on the silent
  // device, by what the output took on a real one (which follows real time; while the
  // output takes nothing, as in a browser before the first tap, by `deltaSeconds`).
  virtual void Update(AudioSourceList& sources, double deltaSeconds) = 0;
};

std::unique_ptr<AudioDevice> CreateSilentAudioDevice();
// OpenAL on the system's default output, or, when it does not open, a silent device after
// one Log::Warning line: "audio: no device (<why>); the game plays silently". In builds
// without OpenAL (headless-only), always the silent device with that line.
std::unique_ptr<AudioDevice> OpenSystemAudioDevice();
// Silent through the first frame; opens OpenSystemAudioDevice() in the second frame's audio
// step and hands it everything from then on. The desktop and browser platforms hand this
// one to their runs, so the first frame waits for no output device (opening the browser's
// takes some 300 ms, and its sound could not start before the player's first tap anyway).
// Named as the device it stands for: "silent" until it opens.
std::unique_ptr<AudioDevice> OpenAudioDeviceAfterFirstFrame();

}  // namespace tov
