// Re-applies the texts of every translated label in the loaded scenes.
#pragma once

#include "src/core/singleton_behaviour.h"

namespace tov {

class ResetLanguage : public SingletonBehaviour<ResetLanguage> {
 public:
  // Every TranslationManager on an active object applies its row; those without a row or
  // without a label are passed over.
  void ResetTextTranslation();

  template <class V>
  void fields(V&) {}
};

}  // namespace tov
