// Automation scripts (--script FILE): any text is parsed or refused with a ScriptError.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/automation/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const tov::Script script =
        tov::Script::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.script");
    for (const tov::ScriptCommand& c : script.commands) {
      // The parser promises frames of 0 or more and finite readings.
      if (c.frame < 0 || !std::isfinite(c.acceleration.x) || !std::isfinite(c.acceleration.y) ||
          !std::isfinite(c.acceleration.z))
        std::abort();
    }
  } catch (const tov::ScriptError&) {
  }
  return 0;
}
