/*
 * Delivers a button's clicks to its stream and hands out that stream for an object reference,
 * throwing when the object has no Button.
 */
#include "engine/ui/button.h"

#include <stdexcept>

#include "engine/scene/game_object.h"

namespace tov {

bool Button::Click() {
  // Refused before anything is emitted, so subscribers see accepted clicks only.
  if (!interactable || !IsActiveAndEnabled()) return false;
  clicked_.OnNext(Unit{});
  return true;
}

Observable<Unit> ClicksOfButtonOn(const Ref<GameObject>& field) {
  Button* button = field->GetComponent<Button>();
  if (!button) {
    const std::string* origin = field.Origin();
    throw std::invalid_argument("object \"" + field->Path() + "\" has no Button to click" +
                                (origin ? " (" + *origin + ")" : std::string()));
  }
  return button->OnClickAsObservable();
}

}  // namespace tov
