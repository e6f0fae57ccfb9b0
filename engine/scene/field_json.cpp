#include "engine/scene/field_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace tov {

void FieldReadContext::Fail(std::string_view field, std::string_view problem) const {
  throw SceneFileError(file + ": object \"" + objectPath + "\": component \"" + component + "\": field \"" +
                       std::string(field) + "\": " + std::string(problem));
}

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
    return type.name();
  }
}

std::size_t ComponentCountOf(const GameObject& object) { return object.ComponentCount(); }

Component& ComponentAtOf(const GameObject& object, std::size_t index) { return object.ComponentAt(index); }

std::string ObjectPath(const GameObject& object) { return object.Path(); }

double ShortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
#if defined(__cpp_lib_to_chars)
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
#else
  // The browser toolchain's libc++ has no floating-point to_chars: the fewest significant
  // digits that read back as the same float (floats above 2^24 may come out rounded where
  // to_chars writes every integer digit).
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return std::strtod(text, nullptr);
#endif
}

const GameObject& OwnerOf(const Component& component) { return component.GetGameObject(); }

}  // namespace detail
}  // namespace tov
