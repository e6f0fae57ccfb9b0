// The visitors that turn one field declaration into scene-file loading, dumping and
// reference lookup. Supported field types: bool, integers, floats, strings, enumerations
// (by name when EnumNames<E> exists), glm vectors, std::vector and std::array of these,
// std::shared_ptr of these (null when empty), asset references (types with a static
// FromAssetName(assets, name) that throws on a missing asset, and AssetName(); written as the name),
// records that declare fields() themselves, and Ref<T> to objects or components (written
// as the target object's path, or null). Where the object has several components that fit
// a component reference, the text names one after a '#': its type ("Main Camera#Twist")
// or its index among those that fit ("Main Camera#1"); a reference that would fit more
// than one is refused.
//
// A reference a component cannot work without is declared `v.Required("cardPile", cardPile)`:
// a file that leaves it out or sets it to null is refused, naming the field. A std::array of
// references may be required too: then each element is. Every other visitor treats it as a
// plain field.
//
// A field shown in dumps but never read from files is declared `v.DumpOnly("time", value)`
// (value may be computed): JsonFieldWriter writes it, JsonFieldReader refuses a file that
// sets it, and every other visitor ignores it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/asset_context.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/ref.h"

namespace tov {

class GameObject;
class Component;

// A scene or template file that cannot be loaded; the message names the file, the object
// and the field.
class SceneFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PendingReference {
  std::string path;   // the target object's path as written in the file
  std::string field;  // dotted field name, for messages
  // Stores the target; returns an error text when the target does not fit.
  std::function<std::string(GameObject&)> assign;
};

struct FieldReadContext {
  AssetContext* assets = nullptr;  // what asset references load through
  std::string file;
  std::string objectPath;
  std::string component;
  std::vector<PendingReference> references;

  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
};

namespace detail {

template <class T, class = void>
struct IsRecord : std::false_type {};
struct ProbeVisitor {
  template <class U>
  void operator()(const char*, U&) {}
  template <class U>
  void Required(const char*, U&) {}
  template <class U>
  void DumpOnly(const char*, const U&) {}
};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().fields(std::declval<ProbeVisitor&>()))>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Asset references (sprites, textures, shaders) are written as the asset's name, or null.
template <class T, class = void>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<
    T, std::void_t<decltype(T::FromAssetName(std::declval<AssetContext&>(), std::declval<const std::string&>())),
                   decltype(std::declval<const T&>().AssetName())>> : std::true_type {};

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};

// Whether the JSON integer `j` fits in T (std::in_range is missing from older libraries).
template <class T>
bool IntegerFits(const nlohmann::json& j) {
  constexpr auto cMax = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= cMax;
  auto v = j.get<std::int64_t>();
  if (v >= 0) return static_cast<std::uint64_t>(v) <= cMax;
  return std::is_signed_v<T> && v >= static_cast<std::int64_t>(std::numeric_limits<T>::min());
}

std::string TypeNameOfComponent(const std::type_info& type);
std::size_t ComponentCountOf(const GameObject& object);
Component& ComponentAtOf(const GameObject& object, std::size_t index);
std::string ObjectPath(const GameObject& object);
// The double that prints as the shortest text reading back as `value` (0.1f dumps as 0.1).
double ShortestDouble(float value);
const GameObject& OwnerOf(const Component& component);
// The component of `object` that `selector` names (after the '#'; empty: the only one)
// among `fitting`, those of its components that fit a reference to `typeName`. nullptr,
// with `problem` saying why, when it names none or the choice is ambiguous.
Component* SelectComponent(const GameObject& object, const std::vector<Component*>& fitting, std::string_view selector,
                           const std::string& typeName, std::string& problem);
// The text of a reference to `target`, one of `fitting` on its object.
std::string ComponentReferenceText(const Component& target, const std::vector<Component*>& fitting);

template <class U>
std::vector<Component*> FittingComponents(const GameObject& object) {
  std::vector<Component*> fitting;
  for (std::size_t i = 0; i < ComponentCountOf(object); ++i) {
    Component& c = ComponentAtOf(object, i);
    if (dynamic_cast<U*>(&c)) fitting.push_back(&c);
  }
  return fitting;
}

}  // namespace detail

class JsonFieldReader {
 public:
  JsonFieldReader(const nlohmann::json& object, FieldReadContext& ctx, std::string prefix = {})
      : object_(object), ctx_(ctx), prefix_(std::move(prefix)) {}

  template <class T>
  void operator()(const char* name, T& field) {
    seen_.emplace_back(name);
    auto it = object_.find(name);
    if (it == object_.end()) return;  // absent keys keep the component's own default
    Read(*it, field, prefix_ + name);
  }
  template <class U>
  void Required(const char* name, Ref<U>& field) {
    auto it = object_.find(name);
    if (it == object_.end() || it->is_null())
      FailRequired(prefix_ + name, it == object_.end() ? "is not set" : "is null");
    (*this)(name, field);
  }
  // Every element is required; an array of the wrong length is refused as any other.
  template <class U, std::size_t N>
  void Required(const char* name, std::array<Ref<U>, N>& field) {
    auto it = object_.find(name);
    if (it == object_.end()) FailRequired(prefix_ + name, "is not set");
    if (it->is_array())
      for (std::size_t i = 0; i < std::min(N, it->size()); ++i)
        if ((*it)[i].is_null()) FailRequired(prefix_ + name + "[" + std::to_string(i) + "]", "is null");
    (*this)(name, field);
  }
  template <class T>
  void DumpOnly(const char* name, const T&) {
    if (object_.contains(name)) ctx_.Fail(prefix_ + name, "shown in dumps only; a file cannot set it");
  }

  void RefuseUnknownKeys() const;

 private:
  [[noreturn]] void FailRequired(const std::string& field, const char* state) const {
    ctx_.Fail(field, std::string("is required (the component cannot work without it) but ") + state);
  }

  template <class T>
  void Read(const nlohmann::json& j, T& field, const std::string& name) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) ctx_.Fail(name, "expected true or false");
      field = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      if constexpr (HasEnumNames<T>::value) {
        if (!j.is_string()) ctx_.Fail(name, "expected the name of a value");
        auto value = EnumFromName<T>(j.get<std::string>());
        if (!value) ctx_.Fail(name, "unknown value \"" + j.get<std::string>() + "\"");
        field = *value;
      } else {
        if (!j.is_number_integer()) ctx_.Fail(name, "expected an integer");
        field = static_cast<T>(j.get<long long>());
      }
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) ctx_.Fail(name, "expected an integer");
      // A number that does not fit would otherwise load wrapped around.
      if (!detail::IntegerFits<T>(j)) ctx_.Fail(name, "the integer " + j.dump() + " is out of range");
      field = j.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) ctx_.Fail(name, "expected a number");
      field = j.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) ctx_.Fail(name, "expected a string");
      field = j.get<std::string>();
    } else if constexpr (detail::IsGlmVec<T>::value) {
      if (!j.is_array() || j.size() != static_cast<std::size_t>(T::length()))
        ctx_.Fail(name, "expected an array of " + std::to_string(T::length()) + " numbers");
      for (glm::length_t i = 0; i < T::length(); ++i) Read(j[static_cast<std::size_t>(i)], field[i], name);
    } else if constexpr (detail::IsVector<T>::value) {
      if (!j.is_array()) ctx_.Fail(name, "expected an array");
      field.clear();
      field.resize(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], field[i], name + "[" + std::to_string(i) + "]");
    } else if constexpr (detail::IsArray<T>::value) {
      if (!j.is_array() || j.size() != field.size())
        ctx_.Fail(name, "expected an array of " + std::to_string(field.size()) + " elements");
      for (std::size_t i = 0; i < field.size(); ++i) Read(j[i], field[i], name + "[" + std::to_string(i) + "]");
    } else if constexpr (detail::IsRef<T>::value) {
      ReadRef(j, field, name);
    } else if constexpr (detail::IsAssetRef<T>::value) {
      if (j.is_null()) {
        field = T{};
      } else {
        if (!j.is_string()) ctx_.Fail(name, "expected the name of an asset, or null");
        try {
          field = T::FromAssetName(*ctx_.assets, j.get<std::string>());
        } catch (const std::exception& e) {
          ctx_.Fail(name, e.what());
        }
      }
    } else if constexpr (detail::IsShared<T>::value) {
      if (j.is_null()) {
        field.reset();
      } else {
        field = std::make_shared<typename T::element_type>();
        Read(j, *field, name);
      }
    } else if constexpr (detail::IsRecord<T>::value) {
      if (!j.is_object()) ctx_.Fail(name, "expected an object");
      JsonFieldReader nested(j, ctx_, name + ".");
      field.fields(nested);
      nested.RefuseUnknownKeys();
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be declared");
    }
  }

  template <class U>
  void ReadRef(const nlohmann::json& j, Ref<U>& field, const std::string& name) {
    field.Reset();
    field.SetOrigin(detail::InternReferenceOrigin(ctx_.component + " on \"" + ctx_.objectPath + "\" (" + ctx_.file +
                                                  "), field " + name));
    if (j.is_null()) return;
    if (!j.is_string()) ctx_.Fail(name, "expected the path of an object, or null");
    std::string path = j.get<std::string>();
    std::string selector;
    if constexpr (!std::is_same_v<U, GameObject>) {
      if (const std::size_t hash = path.rfind('#'); hash != std::string::npos) {
        selector = path.substr(hash + 1);
        path.resize(hash);
        if (selector.empty()) ctx_.Fail(name, "\"" + j.get<std::string>() + "\" names no component after '#'");
      }
    }
    PendingReference pending{std::move(path), name, {}};
    pending.assign = [&field, selector = std::move(selector)](GameObject& target) -> std::string {
      if constexpr (std::is_same_v<U, GameObject>) {
        field.Retarget(Ref<U>(target));
        return {};
      } else {
        std::string problem;
        Component* chosen = detail::SelectComponent(target, detail::FittingComponents<U>(target), selector,
                                                    detail::TypeNameOfComponent(typeid(U)), problem);
        if (!chosen) return problem;
        field.Retarget(Ref<U>(dynamic_cast<U*>(chosen)));
        return {};
      }
    };
    ctx_.references.push_back(std::move(pending));
  }

  const nlohmann::json& object_;
  FieldReadContext& ctx_;
  std::string prefix_;
  std::vector<std::string_view> seen_;
};

class JsonFieldWriter {
 public:
  explicit JsonFieldWriter(nlohmann::json& out) : out_(out) { out_ = nlohmann::json::object(); }

  template <class T>
  void operator()(const char* name, const T& field) {
    out_[name] = Write(field);
  }
  template <class T>
  void Required(const char* name, const T& field) {
    (*this)(name, field);
  }
  template <class T>
  void DumpOnly(const char* name, const T& value) {
    out_[name] = Write(value);
  }

  template <class T>
  static nlohmann::json Write(const T& field) {
    if constexpr (std::is_enum_v<T>) {
      if constexpr (HasEnumNames<T>::value) {
        std::string_view n = EnumName(field);
        if (!n.empty()) return std::string(n);
      }
      return static_cast<long long>(field);
    } else if constexpr (std::is_same_v<T, float>) {
      return detail::ShortestDouble(field);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      return field;
    } else if constexpr (detail::IsGlmVec<T>::value) {
      nlohmann::json a = nlohmann::json::array();
      for (glm::length_t i = 0; i < T::length(); ++i) a.push_back(Write(field[i]));
      return a;
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& e : field) a.push_back(Write(e));
      return a;
    } else if constexpr (detail::IsRef<T>::value) {
      auto* target = field.Get();
      if (!target) return nullptr;
      if constexpr (std::is_same_v<std::remove_pointer_t<decltype(target)>, GameObject>) {
        return detail::ObjectPath(*target);
      } else {
        using U = std::remove_pointer_t<decltype(target)>;
        return detail::ComponentReferenceText(*target, detail::FittingComponents<U>(detail::OwnerOf(*target)));
      }
    } else if constexpr (detail::IsShared<T>::value) {
      return field ? Write(*field) : nlohmann::json(nullptr);
    } else if constexpr (detail::IsAssetRef<T>::value) {
      std::string assetName = field.AssetName();
      return assetName.empty() ? nlohmann::json(nullptr) : nlohmann::json(assetName);
    } else if constexpr (detail::IsRecord<T>::value) {
      nlohmann::json o;
      JsonFieldWriter nested(o);
      const_cast<T&>(field).fields(nested);
      return o;
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be declared");
    }
  }

 private:
  nlohmann::json& out_;
};

// Finds the object a named reference field points to (for script clicks on `Type.field`).
struct ReferenceFinder {
  explicit ReferenceFinder(std::string_view fieldName) : wanted(fieldName) {}

  template <class T>
  void operator()(const char* name, T& field) {
    if constexpr (detail::IsRef<T>::value) {
      if (wanted != name) return;
      found = true;
      auto* t = field.Get();
      if constexpr (std::is_same_v<std::remove_pointer_t<decltype(t)>, GameObject>) {
        target = t;
      } else {
        target = t ? const_cast<GameObject*>(&detail::OwnerOf(*t)) : nullptr;
      }
    }
  }
  template <class T>
  void Required(const char* name, T& field) {
    (*this)(name, field);
  }
  template <class T>
  void DumpOnly(const char*, const T&) {}

  std::string_view wanted;
  bool found = false;
  GameObject* target = nullptr;
};

}  // namespace tov
