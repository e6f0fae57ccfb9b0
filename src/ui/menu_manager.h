// The in-game menu panel's four buttons: close (hides the panel, with a sound), restart,
// back to the title and the rules page. The round shows the panel; this only binds it.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tov {

class GameObject;

class MenuManager : public Component {
 public:
  Ref<GameObject> btnClose;
  Ref<GameObject> btnRestart;
  Ref<GameObject> btnTitle;
  Ref<GameObject> btnRule;

  void Start() override;

  template <class V>
  void fields(V& v) {
    v.Required("btnClose", btnClose);
    v.Required("btnRestart", btnRestart);
    v.Required("btnTitle", btnTitle);
    v.Required("btnRule", btnRule);
  }
};

}  // namespace tov
