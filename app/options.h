// The command line of the `tovenra` executable.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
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
  std::optional<glm::ivec2> size;  // pixels: the headless screen, or the window
  std::string prefsFile;           // --prefs FILE; empty: memory (headless), Prefs::DefaultFile() (desktop)
  std::string printCardsFile;      // --print-cards FILE: write the printable deck and exit
  std::string paper = "a4";        // --paper a4|letter, for --print-cards
  std::map<std::string, std::string> launchValues;  // for scene components (engine/runtime/launch_options.h)
};

// Throws UsageError naming the offending argument.
Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace tov
