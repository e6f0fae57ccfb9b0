// Keeps the accelerometer reading the game sees usable whatever a sensor delivers.
//
// A reading with a component that is not a finite number (NaN, infinity) is refused and the
// last usable reading stands; components beyond cMaxReading are held at it. No phone's
// sensor reaches that far, and it keeps sums and averages of readings finite. The runtime
// passes every frame's reading through one guard; each spell of bad readings is logged once.
#pragma once

#include <glm/vec3.hpp>

#include "engine/input/input.h"

namespace tov {

class AccelerometerGuard {
 public:
  static constexpr float cMaxReading = 16.0f;  // g, per component

  // The reading to use for a frame whose sensor gave `reading`.
  glm::vec3 Filter(glm::vec3 reading);

 private:
  glm::vec3 lastUsable_ = InputState::cFaceUpStill;
  bool refusing_ = false;
  bool holding_ = false;
};

}  // namespace tov
