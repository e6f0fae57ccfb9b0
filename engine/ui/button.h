// A button: a click stream that fires when the player clicks it (touch, mouse or a
// scripted click) while it is interactable and its object is active. A pointer click is a
// press and a release over the same button (engine/ui/ui_system.h); while pressed, the
// button and what it holds are drawn darker by `pressedTint` and a little smaller.
#pragma once

#include "engine/rx/rx.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tov {

class Button : public Component {
 public:
  bool interactable = true;
  float pressedTint = 0.8f;    // colour factor while pressed
  float pressedScale = 0.96f;  // size factor while pressed, about the centre

  template <class V>
  void fields(V& v) {
    v("interactable", interactable);
    v("pressedTint", pressedTint);
    v("pressedScale", pressedScale);
  }

  // One value per click.
  Observable<Unit> OnClickAsObservable() { return clicked_.AsObservable(); }
  // Delivers a click; false (and nothing happens) when the button cannot be clicked now.
  bool Click();
  // Held down by the pointer now.
  bool IsPressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  Subject<Unit> clicked_;
  bool pressed_ = false;
};

// The clicks of the Button on the object `field` refers to. A field that names an object
// without one is the scene file's mistake: throws std::invalid_argument naming the object and
// where the field was set.
Observable<Unit> ClicksOfButtonOn(const Ref<GameObject>& field);

}  // namespace tov
