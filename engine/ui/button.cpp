#include "engine/ui/button.h"

namespace tov {

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  clicked_.OnNext(Unit{});
  return true;
}

}  // namespace tov
