// Components of which one instance is reachable from anywhere through T::Instance().
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tov {

// The runtime's part, out of line so that a singleton's header does not bring in the runtime.
namespace singleton_detail {
// The first component on an object active in the hierarchy for which `matches` holds, or
// nullptr.
Component* FindActive(bool (*matches)(const Component&));
// Marks the object `duplicate` is on for destruction at the end of the frame.
void DestroyObjectOf(Component& duplicate);
}  // namespace singleton_detail

template <class T>
class SingletonBehaviour : public Component {
 public:
  // The registered component of type T; if none is registered (or it was destroyed), the
  // first active one in the loaded scenes, which is then kept. nullptr when there is none.
  static T* Instance() {
    if (T* live = slot_.Get()) return live;
    slot_ = dynamic_cast<T*>(singleton_detail::FindActive(&IsInstance));
    return slot_.Get();
  }

  // Registers this component, or, if another one already holds the slot, destroys this
  // component's whole object (at the end of the frame).
  void Awake() override {
    T* held = slot_.Get();
    if (held && held != static_cast<T*>(this)) {
      singleton_detail::DestroyObjectOf(*this);
      return;
    }
    slot_ = static_cast<T*>(this);
  }

 private:
  static bool IsInstance(const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; }

  static inline Ref<T> slot_;
};

}  // namespace tov
