// Values the command line hands to a scene's components (`--card 5` for the card preview).
// They belong to one run: the entry point gives them to its runtime before start-up
// (Runtime::SetLaunchOptions), and components read them through it when they are created.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tov {

class LaunchOptions {
 public:
  // Sets or replaces the value under `key`.
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  // The value under `key`; nullopt when the command line gave none.
  std::optional<std::string> Get(std::string_view key) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace tov
