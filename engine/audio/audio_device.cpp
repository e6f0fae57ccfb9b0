// The silent backend, and the device that opens the output after the first frame.
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_mixer.h"

namespace tov {
namespace {

// No sound: positions follow the game clock, exactly as if every frame had been heard.
class SilentAudioDevice final : public AudioDevice {
 public:
  std::string_view Name() const override { return "silent"; }
  void Update(AudioSourceList& sources, double deltaSeconds) override { AudioMixer::Advance(sources, deltaSeconds); }
};

class OpenedAfterFirstFrame final : public AudioDevice {
 public:
  std::string_view Name() const override { return opened_ ? opened_->Name() : "silent"; }
  void Update(AudioSourceList& sources, double deltaSeconds) override {
    if (!opened_ && ++updates_ < 2) {
      AudioMixer::Advance(sources, deltaSeconds);
      return;
    }
    if (!opened_) opened_ = OpenSystemAudioDevice();
    opened_->Update(sources, deltaSeconds);
  }

 private:
  int updates_ = 0;
  std::unique_ptr<AudioDevice> opened_;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSilentAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

std::unique_ptr<AudioDevice> OpenAudioDeviceAfterFirstFrame() { return std::make_unique<OpenedAfterFirstFrame>(); }

}  // namespace tov
