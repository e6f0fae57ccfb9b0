// A button: a click stream that fires when the player clicks it (touch, mouse or a
// scripted click) while it is interactable and its object is active.
#pragma once

#include "engine/rx/rx.h"
#include "engine/scene/component.h"

namespace tov {

class Button : public Component {
 public:
  bool interactable = true;

  template <class V>
  void fields(V& v) {
    v("interactable", interactable);
  }

  // One value per click.
  Observable<Unit> OnClickAsObservable() { return clicked_.AsObservable(); }
  // Delivers a click; false (and nothing happens) when the button cannot be clicked now.
  bool Click();

 private:
  Subject<Unit> clicked_;
};

}  // namespace tov
