// The command line of the `tovenra` executable.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tov {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  bool help = false;
  bool headless = false;
  std::string scene = "Title";
  std::optional<std::int64_t> frames;
  std::string scriptFile;
  std::optional<std::string> lang;
  std::optional<std::uint64_t> seed;
  std::string dumpFile;
  std::string assetDir;
};

// Throws UsageError naming the offending argument.
Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace tov
