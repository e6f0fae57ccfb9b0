// The test of a channel's end used throughout the sound manager.
#pragma once

namespace tov {

class AudioSource;

namespace SoundExtentions {

// True exactly when the source is not playing and its play position is 0: it never played,
// it was stopped, or its non-looping clip ran to the end. A source halted elsewhere is not.
bool IsFinished(const AudioSource& source);

}  // namespace SoundExtentions
}  // namespace tov
