/*
 * Looks up a launch value by string_view, without building a temporary string key.
 */
#include "engine/runtime/launch_options.h"

namespace tov {

std::optional<std::string> LaunchOptions::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace tov
