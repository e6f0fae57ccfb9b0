#include "engine/platform/platform.h"

#include "engine/prefs/prefs_storage.h"

namespace tov {

// Out of line so that platform.h needs only a declaration of PrefsStorage.
std::unique_ptr<PrefsStorage> Platform::OpenPrefsStorage() const {
  return prefsFile_.empty() ? nullptr : MakeFilePrefsStorage(prefsFile_);
}

}  // namespace tov
