// The round's feel: a short vibration for a correct guess, a longer one for a failure and
// for shaking the distortion away, where the device can vibrate. The player turns them off
// with the preference beside the sound settings (cOffKey = 1).
#pragma once

namespace tov::vibration {

inline constexpr const char* cOffKey = "VibrationDataOffKey";
inline constexpr int cShortMilliseconds = 40;
inline constexpr int cLongMilliseconds = 250;

// Asks the platform for a vibration of `milliseconds` unless the preference says off.
void Vibrate(int milliseconds);
inline void Short() { Vibrate(cShortMilliseconds); }
inline void Long() { Vibrate(cLongMilliseconds); }

}  // namespace tov::vibration
