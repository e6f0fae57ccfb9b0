#include "engine/scene/field_json.h"

#include <charconv>
#include <cmath>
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
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
}

const GameObject& OwnerOf(const Component& component) { return component.GetGameObject(); }

}  // namespace detail
}  // namespace tov
