#include "engine/platform/platform.h"

#include "engine/audio/audio_device.h"
#include "engine/prefs/prefs_storage.h"

namespace tov {

// Out of line so that platform.h needs only declarations of PrefsStorage and AudioDevice.
std::unique_ptr<PrefsStorage> Platform::OpenPrefsStorage() const {
  return prefsFile_.empty() ? nullptr : MakeFilePrefsStorage(prefsFile_);
}

std::unique_ptr<AudioDevice> Platform::OpenAudioDevice() const { return CreateSilentAudioDevice(); }

}  // namespace tov
