// Registration half of the component registry: builds a ComponentType from a component
// class. Only the files that call ComponentRegistry::Register include this (it brings in the
// JSON parser and the field visitors); finding registered types needs component_registry.h
// alone.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/detail/field_copy.h"
#include "engine/scene/field_json.h"

namespace tov::detail {

template <class T, class F>
void AddMessage(ComponentType& type, const char* name, F method) {
  type.messages[name] = [method, name](Component& c, const MessageArg& arg) {
    T& self = static_cast<T&>(c);
    if constexpr (std::is_invocable_v<F, T&>) {
      (void)name;  // only the argument checks below name the message
      (self.*method)();
    } else if constexpr (std::is_invocable_v<F, T&, int> && !std::is_invocable_v<F, T&, std::string>) {
      if (const int* i = std::get_if<int>(&arg)) return (void)(self.*method)(*i);
      if (const float* f = std::get_if<float>(&arg)) return (void)(self.*method)(static_cast<int>(*f));
      throw std::invalid_argument(std::string("message \"") + name + "\" takes a number");
    } else {
      const std::string* s = std::get_if<std::string>(&arg);
      if (!s) throw std::invalid_argument(std::string("message \"") + name + "\" takes a string");
      (self.*method)(*s);
    }
  };
}

template <class T>
struct MessageCollector {
  ComponentType& type;
  template <class F>
  void operator()(const char* name, F method) {
    AddMessage<T>(type, name, method);
  }
};

template <class T, class = void>
struct HasMessages : std::false_type {};
template <class T>
struct HasMessages<T, std::void_t<decltype(&T::template messages<MessageCollector<T>>)>> : std::true_type {};

}  // namespace tov::detail

namespace tov {

template <class T>
const ComponentType& ComponentRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
  auto type = std::make_unique<ComponentType>();
  type->name = std::move(name);
  type->typeIndex = typeid(T);
  type->create = [] { return std::make_unique<T>(); };
  type->readFields = [](Component& c, const nlohmann::json& json, FieldReadContext& ctx) {
    JsonFieldReader reader(json, ctx);
    static_cast<T&>(c).fields(reader);
    reader.RefuseUnknownKeys();
  };
  type->writeFields = [](const Component& c, nlohmann::json& json) {
    JsonFieldWriter writer(json);
    // The declaration is shared with loading, so it takes a non-const self.
    const_cast<T&>(static_cast<const T&>(c)).fields(writer);
  };
  type->findReference = [](const Component& c, std::string_view field, GameObject*& target) {
    ReferenceFinder finder(field);
    const_cast<T&>(static_cast<const T&>(c)).fields(finder);
    target = finder.target;
    return finder.found;
  };
  type->recordFieldSources = [](const Component& c, const nlohmann::json* fields, std::vector<const void*>& sources) {
    FieldSourceRecorder recorder(fields, sources);
    const_cast<T&>(static_cast<const T&>(c)).fields(recorder);
  };
  type->copyFields = [](Component& c, const std::vector<const void*>& sources, const CopyCounterparts& counterparts) {
    FieldCopier copier(sources, counterparts);
    static_cast<T&>(c).fields(copier);
  };
  // A hook is overridden when T (or a base between T and Component) declares it.
  type->hasUpdate = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
  type->hasImagePass = !std::is_same_v<decltype(&T::OnRenderImage), decltype(&Component::OnRenderImage)>;
  type->hasGui = !std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)>;
  if constexpr (detail::HasMessages<T>::value) {
    detail::MessageCollector<T> collector{*type};
    T::messages(collector);
  }
  return Add(std::move(type));
}

}  // namespace tov
