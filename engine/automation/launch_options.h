// Values the command line hands to a scene's components (`--card 5` for the card preview).
// The entry point sets them before start-up; components read them when they are created.
#pragma once

#include <optional>
#include <string>

namespace tov::LaunchOptions {

void Set(const std::string& key, std::string value);
std::optional<std::string> Get(const std::string& key);
void Clear();

}  // namespace tov::LaunchOptions
