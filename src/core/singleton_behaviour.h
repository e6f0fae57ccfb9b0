// Components of which one instance is reachable from anywhere through T::Instance().
#pragma once

#include "engine/runtime/runtime.h"
#include "engine/scene/ref.h"

namespace tov {

template <class T>
class SingletonBehaviour : public Component {
 public:
  // The registered component of type T; if none is registered (or it was destroyed), the
  // first active one in the loaded scenes, which is then kept. nullptr when there is none.
  static T* Instance() {
    if (T* live = slot_.Get()) return live;
    slot_ = Runtime::Current().FindObjectOfType<T>();
    return slot_.Get();
  }

  // Registers this component, or, if another one already holds the slot, destroys this
  // component's whole object (at the end of the frame).
  void Awake() override {
    T* held = slot_.Get();
    if (held && held != static_cast<T*>(this)) {
      Runtime::Current().Destroy(GetGameObject());
      return;
    }
    slot_ = static_cast<T*>(this);
  }

 private:
  static inline Ref<T> slot_;
};

}  // namespace tov
