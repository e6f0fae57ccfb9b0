/*
 * Binds the string "AudioSource" to the component class through one ComponentRegistry::Register
 * call.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component_registration.h"

namespace tov {

void RegisterAudioComponents() { ComponentRegistry::Register<AudioSource>("AudioSource"); }

}  // namespace tov
