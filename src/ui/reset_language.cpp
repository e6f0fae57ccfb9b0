/*
 * Searches anew on each call, so managers created since the last one are included.
 */
#include "src/ui/reset_language.h"

#include "engine/runtime/runtime.h"
#include "src/ui/translation_manager.h"

namespace tov {

void ResetLanguage::ResetTextTranslation() {
  for (TranslationManager* manager : Runtime::Current().FindObjectsOfType<TranslationManager>()) manager->Refresh();
}

}  // namespace tov
