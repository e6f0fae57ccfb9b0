/*
 * Passes on finite readings, clamped per component, and repeats the last result in place of
 * others; two flags limit the warnings to the first frame of a spell.
 */
#include "engine/input/accelerometer_guard.h"

#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <string>

#include "engine/log/log.h"

namespace tov {
namespace {

std::string Describe(glm::vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
  return text;
}

}  // namespace

glm::vec3 AccelerometerGuard::Filter(glm::vec3 reading) {
  if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) {
    if (!refusing_)
      Log::Warning("input: the accelerometer gave " + Describe(reading) + "; the last usable reading stands");
    refusing_ = true;
    // holding_ stays as it was, so a NaN amid an over-range spell does not repeat the other
    // warning.
    return lastUsable_;
  }
  refusing_ = false;
  const glm::vec3 held = glm::clamp(reading, glm::vec3(-cMaxReading), glm::vec3(cMaxReading));
  // Clamping changes only components past the cap: (20, 0, -1) becomes (16, 0, -1) and compares
  // unequal.
  const bool beyond = held != reading;
  if (beyond && !holding_)
    Log::Warning("input: the accelerometer gave " + Describe(reading) + ", beyond what a sensor reads; held at " +
                 std::to_string(static_cast<int>(cMaxReading)) + " g");
  holding_ = beyond;
  lastUsable_ = held;
  return held;
}

}  // namespace tov
