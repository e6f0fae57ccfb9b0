// The table of every fixed text in English and Japanese, and the label that shows one row.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace tov {

class TranslationManager : public Component {
 public:
  static constexpr int cRowCount = 13;
  static constexpr int cNoRow = -1;

  // The row this object's label shows; cNoRow leaves the label as the scene has it.
  int messageIndex = cNoRow;

  // Row `idx` in the current language (Japanese for Ja, English otherwise). Throws
  // std::out_of_range outside 0..12.
  std::string GetText(int idx) const;
  // Applies this component's row to the label on its object (nothing for cNoRow or no label).
  void Refresh();
  void Start() override;

  template <class V>
  void fields(V& v) {
    v("messageIndex", messageIndex);
  }

 private:
  void SwitchTranslation();
};

}  // namespace tov
