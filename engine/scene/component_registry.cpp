/*
 * Holds the component types of the whole process in two maps filled together: one owns each type
 * under its name, the other points to it by C++ type. Entries are never removed, so the references
 * and pointers handed out stay valid while the registry lives.
 */
#include "engine/scene/component_registry.h"

#include <algorithm>
#include <map>

namespace tov {
namespace {

struct Registry {
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
  std::unordered_map<std::type_index, const ComponentType*> byType;
};

// Built on first call, so registering works even during another file's static initialisation.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  Registry& r = TheRegistry();
  if (auto it = r.byType.find(type->typeIndex); it != r.byType.end()) {
    if (it->second->name != type->name)
      throw std::logic_error("component type registered twice, as \"" + it->second->name + "\" and \"" + type->name +
                             "\"");
    return *it->second;
  }
  // Both checks come before either map is written, so a refused type leaves the registry
  // unchanged.
  if (r.byName.count(type->name))
    throw std::logic_error("two component types registered under the name \"" + type->name + "\"");
  const ComponentType* added = type.get();
  r.byType[type->typeIndex] = added;
  // std::move only casts here; the assignment empties `type` after its name has served as the key.
  r.byName[type->name] = std::move(type);
  return *added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentType& ComponentRegistry::ByTypeIndex(std::type_index index) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(index);
  if (it == r.byType.end())
    throw std::logic_error(std::string("component type ") + index.name() +
                           " was never registered with ComponentRegistry");
  return *it->second;
}

const ComponentType& RegisteredType(std::type_index index) { return ComponentRegistry::ByTypeIndex(index); }

}  // namespace tov
