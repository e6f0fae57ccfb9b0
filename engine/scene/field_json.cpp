/*
 * Does the work of the field visitors that needs the full GameObject, Component and registry
 * types, which the header only declares. It raises load errors, refuses unknown keys, shortens
 * floats for dumps and converts component references to and from text. SelectComponent reads the
 * selector that ComponentReferenceText writes, so both need the fitting components in the same
 * order: an index is a position in that list.
 */
#include "engine/scene/field_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace tov {

void FieldReadContext::Fail(std::string_view field, std::string_view problem) const {
  throw SceneFileError(file + ": object \"" + objectPath + "\": component \"" + component + "\": field \"" +
                       std::string(field) + "\": " + std::string(problem));
}

// Call this after fields() has visited the whole declaration, since `seen_` fills up as fields are
// visited. In a nested record with prefix "door.", a stray key "colour" is reported as
// "door.colour".
void JsonFieldReader::RefuseUnknownKeys() const {
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    bool known = false;
    for (std::string_view s : seen_) known = known || s == it.key();
    if (!known) ctx_.Fail(prefix_ + it.key(), "unknown field");
  }
}

namespace detail {

std::string TypeNameOfComponent(const std::type_info& type) {
  try {
    return ComponentRegistry::ByTypeIndex(type).name;
  } catch (const std::logic_error&) {
    // A reference may be to a base class that was never registered; messages then use the
    // compiler's name for it.
    return type.name();
  }
}

std::size_t ComponentCountOf(const GameObject& object) { return object.ComponentCount(); }

Component& ComponentAtOf(const GameObject& object, std::size_t index) { return object.ComponentAt(index); }

std::string ObjectPath(const GameObject& object) { return object.Path(); }

// Widening 0.1f directly would dump as 0.10000000149011612; going through the text "0.1" gives the
// double 0.1.
double ShortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
#if defined(__cpp_lib_to_chars)
  auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating null, so the text is cut at result.ptr before strtod reads it.
  return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
#else
  // The browser toolchain's libc++ has no floating-point to_chars: the fewest significant
  // digits that read back as the same float (floats above 2^24 may come out rounded where
  // to_chars writes every integer digit).
  for (int digits = 1; digits <= 9; ++digits) {
    // Nine significant digits identify any float, so the last pass always reads back as `value`.
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return std::strtod(text, nullptr);
#endif
}

const GameObject& OwnerOf(const Component& component) { return component.GetGameObject(); }

Component* SelectComponent(const GameObject& object, const std::vector<Component*>& fitting, std::string_view selector,
                           const std::string& typeName, std::string& problem) {
  const std::string path = object.Path();
  const std::string count = std::to_string(fitting.size());
  if (fitting.empty()) {
    problem = "object \"" + path + "\" has no " + typeName + " component";
    return nullptr;
  }
  // Must precede the digit test, because all_of is true for an empty selector.
  if (selector.empty()) {
    if (fitting.size() == 1) return fitting[0];
    problem = "object \"" + path + "\" has " + count + " " + typeName +
              " components, so the reference is ambiguous: name one, as \"" + path + "#" + fitting[1]->Type().name +
              "\" or \"" + path + "#1\"";
    return nullptr;
  }
  if (std::all_of(selector.begin(), selector.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(selector.data(), selector.data() + selector.size(), index);
    // A number too large for size_t sets `error` and is reported like any other index past the
    // end.
    if (error == std::errc() && end == selector.data() + selector.size() && index < fitting.size())
      return fitting[index];
    problem =
        "object \"" + path + "\" has " + count + " " + typeName + " components, none at index " + std::string(selector);
    return nullptr;
  }
  Component* named = nullptr;
  int matches = 0;
  // Compares the registered name exactly, so a base type's name does not select a component
  // derived from it.
  for (Component* c : fitting) {
    if (c->Type().name != selector) continue;
    named = c;
    ++matches;
  }
  if (matches == 1) return named;
  problem = matches == 0
                ? "object \"" + path + "\" has no " + std::string(selector) + " component that is a " + typeName
                : "object \"" + path + "\" has " + std::to_string(matches) + " " + std::string(selector) +
                      " components, so \"#" + std::string(selector) +
                      "\" is ambiguous: name one by its index among its " + typeName + " components";
  return nullptr;
}

std::string ComponentReferenceText(const Component& target, const std::vector<Component*>& fitting) {
  std::string path = target.GetGameObject().Path();
  if (fitting.size() <= 1) return path;
  const std::string& type = target.Type().name;
  std::size_t index = 0;
  int sameType = 0;
  for (std::size_t i = 0; i < fitting.size(); ++i) {
    if (fitting[i] == &target) index = i;
    sameType += fitting[i]->Type().name == type;
  }
  // With fitting types Twist, Spin, Twist, the second is written "#Spin" and the third "#2", as
  // "#Twist" would be ambiguous.
  return path + "#" + (sameType == 1 ? type : std::to_string(index));
}

}  // namespace detail
}  // namespace tov
