/*
 * Keeps one program-wide table of string options, created on first use; setting a key again
 * replaces its value, and an absent key reads as nullopt.
 */
#include "engine/automation/launch_options.h"

#include <map>

namespace tov::LaunchOptions {
namespace {

std::map<std::string, std::string>& Values() {
  static std::map<std::string, std::string> values;
  return values;
}

}  // namespace

void Set(const std::string& key, std::string value) { Values()[key] = std::move(value); }

std::optional<std::string> Get(const std::string& key) {
  auto it = Values().find(key);
  if (it == Values().end()) return std::nullopt;
  return it->second;
}

void Clear() { Values().clear(); }

}  // namespace tov::LaunchOptions
