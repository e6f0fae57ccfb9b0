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

class OpenedAfterFirstFrame final : public AudioDevice {
 public:
  std::string_view Name() const override { return opened_ ? opened_->Name() : "silent"; }
  void Update(double deltaSeconds) override {
    if (!opened_ && ++updates_ < 2) {
      AudioMixer::Advance(deltaSeconds);
      return;
    }
    if (!opened_) opened_ = OpenAudioDevice();
    opened_->Update(deltaSeconds);
  }

 private:
  int updates_ = 0;
  std::unique_ptr<AudioDevice> opened_;
};

std::unique_ptr<AudioDevice>& Current() {
  static std::unique_ptr<AudioDevice> device = CreateSilentAudioDevice();
  return device;
}

}  // namespace

std::unique_ptr<AudioDevice> CreateSilentAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

std::unique_ptr<AudioDevice> OpenAudioDeviceAfterFirstFrame() { return std::make_unique<OpenedAfterFirstFrame>(); }

AudioDevice& Audio() { return *Current(); }

void SetAudioDevice(std::unique_ptr<AudioDevice> device) {
  Current() = device ? std::move(device) : CreateSilentAudioDevice();
}

}  // namespace tov
