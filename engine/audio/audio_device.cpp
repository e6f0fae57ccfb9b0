// The process's audio device and the silent backend.
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_mixer.h"

namespace tov {
namespace {

// No sound: positions follow the game clock, exactly as if every frame had been heard.
class SilentAudioDevice final : public AudioDevice {
 public:
  std::string_view Name() const override { return "silent"; }
  void Update(double deltaSeconds) override { AudioMixer::Advance(deltaSeconds); }
};

std::unique_ptr<AudioDevice>& Current() {
  static std::unique_ptr<AudioDevice> device = CreateSilentAudioDevice();
  return device;
}

}  // namespace

std::unique_ptr<AudioDevice> CreateSilentAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

AudioDevice& Audio() { return *Current(); }

void SetAudioDevice(std::unique_ptr<AudioDevice> device) {
  Current() = device ? std::move(device) : CreateSilentAudioDevice();
}

}  // namespace tov
