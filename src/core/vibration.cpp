#include "src/core/vibration.h"

#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"

namespace tov::vibration {

void Vibrate(int milliseconds) {
  if (Prefs::GetInt(cOffKey, 0) == 1 || !Runtime::Exists()) return;
  Runtime::Current().GetPlatform().Vibrate(milliseconds);
}

}  // namespace tov::vibration
