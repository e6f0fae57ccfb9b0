/*
 * Tells a channel that ended or was stopped from one paused mid-clip.
 */
#include "src/sound/sound_extentions.h"

#include "engine/audio/audio_source.h"

namespace tov::SoundExtentions {

bool IsFinished(const AudioSource& source) { return source.Time() == 0.0f && !source.IsPlaying(); }

}  // namespace tov::SoundExtentions
