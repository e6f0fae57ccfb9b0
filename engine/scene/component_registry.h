// The registry of component types: the name a scene file uses for each type, how to make
// one, its field declaration (for loading and dumping), its named messages and which hooks
// it overrides.
//
// Register every type once at start-up: ComponentRegistry::Register<Session>("Session"),
// defined in component_registration.h, which only the registering files include. Registering
// the same type again under the same name does nothing.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/detail/message_arg.h"
#include "engine/scene/detail/registered_type.h"

namespace tov {

class Component;
class CopyCounterparts;
class GameObject;
struct FieldReadContext;

struct ComponentType {
  std::string name;
  std::type_index typeIndex = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  // Reads the scene file's "fields" object into the component; unknown keys are errors.
  void (*readFields)(Component&, const nlohmann::json&, FieldReadContext&) = nullptr;
  // Writes every declared field.
  void (*writeFields)(const Component&, nlohmann::json&) = nullptr;
  // Finds the target object of the reference field `field`; false if there is no such
  // reference field.
  bool (*findReference)(const Component&, std::string_view field, GameObject*& target) = nullptr;
  // Notes the address of each declared field the file's "fields" object (nullptr: none)
  // sets, nullptr for each it leaves out, for copyFields.
  void (*recordFieldSources)(const Component&, const nlohmann::json* fields,
                             std::vector<const void*>& sources) = nullptr;
  // Copies the noted fields of a component of this type into a fresh one, its references
  // pointed at their counterparts (engine/scene/detail/field_copy.h).
  void (*copyFields)(Component&, const std::vector<const void*>& sources,
                     const CopyCounterparts& counterparts) = nullptr;

  bool hasUpdate = false;
  bool hasImagePass = false;
  bool hasGui = false;

  using MessageFn = std::function<void(Component&, const MessageArg&)>;
  std::unordered_map<std::string, MessageFn> messages;
};

class ComponentRegistry {
 public:
  // Defined in component_registration.h.
  template <class T>
  static const ComponentType& Register(std::string name);

  // The type registered for T; throws std::logic_error naming T if it was never registered.
  template <class T>
  static const ComponentType& Get() {
    return RegisteredType<T>();
  }
  // nullptr for an unknown name.
  static const ComponentType* Find(std::string_view name);
  static const ComponentType& ByTypeIndex(std::type_index index);

 private:
  static const ComponentType& Add(std::unique_ptr<ComponentType> type);
};

}  // namespace tov
