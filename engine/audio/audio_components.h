// Registers the audio component types (AudioSource) with the ComponentRegistry.
#pragma once

namespace tov {

void RegisterAudioComponents();

}  // namespace tov
