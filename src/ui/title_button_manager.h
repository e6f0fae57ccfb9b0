// The title's four buttons: each child of this object is a button named after its action
// ("0_START", "1_RULE", "2_PRINT", "3_PRIVACY_PROICY"). The action follows the child's name
// at the moment of the click, not its position, so the buttons may stand in any order.
#pragma once

#include "engine/scene/component.h"

namespace tov {

class TitleButtonManager : public Component {
 public:
  static constexpr const char* cUnknownButtonLog = "!COULD_NOT_FIND!";

  void Start() override;

  template <class V>
  void fields(V&) {}

 private:
  void OnClick(std::size_t child);
};

}  // namespace tov
