// The registered type of a component class, looked up by the class alone: all that making a
// component by class (GameObject::AddComponent<T>) needs of the registry, so that the scene
// object's header stays clear of the registry's.
#pragma once

#include <typeindex>

namespace tov {

struct ComponentType;

// The type registered for `index`; throws std::logic_error naming it if it was never registered.
const ComponentType& RegisteredType(std::type_index index);

// The type registered for T, looked up once it has been found.
template <class T>
const ComponentType& RegisteredType() {
  static const ComponentType* cached = nullptr;
  if (!cached) cached = &RegisteredType(typeid(T));
  return *cached;
}

}  // namespace tov
