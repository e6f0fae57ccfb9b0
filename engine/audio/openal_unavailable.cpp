// Builds without OpenAL (native builds without the desktop platform) only play silently.
#include "engine/audio/audio_device.h"
#include "engine/log/log.h"

namespace tov {

std::unique_ptr<AudioDevice> OpenSystemAudioDevice() {
  Log::Warning("audio: no device (this build has no OpenAL); the game plays silently");
  return CreateSilentAudioDevice();
}

}  // namespace tov
