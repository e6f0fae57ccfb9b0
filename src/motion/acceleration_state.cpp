/*
 * Keeps the lengths of recent accelerometer readings and judges shaking and stillness by their
 * mean, while the face tests read the current input directly. Update feeds the window and stamps
 * the time of a shake, from which the still time is counted.
 */
#include "src/motion/acceleration_state.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/time_and_input.h"

namespace tov {

// One slot beyond the window, because Update appends before it drops the oldest.
AccelerationState::AccelerationState() { magnitudes.reserve(cWindowLength + 1); }

float AccelerationState::Average() const {
  float sum = 0.0f;
  for (float m : magnitudes) sum += m;
  return sum / static_cast<float>(magnitudes.empty() ? 1 : magnitudes.size());
}

bool AccelerationState::IsStaidly() const {
  float average = Average();
  return average > cStillLower && average < cStillUpper;
}

float AccelerationState::StaidlyTime() const {
  // Before the first shake lastShookTime is FLT_MAX, so the difference is hugely negative and
  // clamps to 0.
  return std::clamp(Time().Now() - lastShookTime, 0.0f, cStillTimeCeiling);
}

bool AccelerationState::IsFaceDown() const { return Input().acceleration.z > cFaceDownThreshold; }

bool AccelerationState::IsFaceUp() const { return static_cast<double>(Input().acceleration.z) < cFaceUpThreshold; }

void AccelerationState::Update() {
  glm::vec3 a = Input().acceleration;
  magnitudes.push_back(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z));
  if (magnitudes.size() > cWindowLength) magnitudes.erase(magnitudes.begin());
  if (Average() > cShakeThreshold) lastShookTime = Time().Now();
}

}  // namespace tov
