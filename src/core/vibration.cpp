/*
 * Passes a vibration request to the platform, dropping it when no runtime exists or the stored
 * preference is exactly 1.
 */
#include "src/core/vibration.h"

#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"

namespace tov::vibration {

void Vibrate(int milliseconds) {
  if (!Runtime::Exists()) return;
  Runtime& runtime = Runtime::Current();
  if (runtime.GetPrefs().GetInt(cOffKey, 0) == 1) return;
  runtime.GetPlatform().Vibrate(milliseconds);
}

}  // namespace tov::vibration
