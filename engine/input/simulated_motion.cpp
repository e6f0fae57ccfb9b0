#include "engine/input/simulated_motion.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace tov {
namespace {

// The sideways push that, with gravity's 1 g at right angles to it, gives a reading of
// `length` g.
float PushForLength(float length) { return length > 1.0f ? std::sqrt(length * length - 1.0f) : 0.0f; }

}  // namespace

glm::vec3 SimulatedMotion::Advance(double deltaSeconds, const Controls& controls) {
  if (controls.turnOverPressed) faceDown_ = !faceDown_;
  swingPhase_ = std::fmod(swingPhase_ + deltaSeconds * tuning_.shakeSwingsPerSecond, 1.0);

  // Keys push along the phone's x axis; a drag pushes along its own direction. The
  // strongest of them wins rather than adding up, so holding two keys is no harder.
  float push = 0.0f;
  glm::vec2 direction{1.0f, 0.0f};
  if (controls.hardShakeHeld) {
    push = PushForLength(tuning_.hardShakeLength);
  } else if (controls.gentleShakeHeld) {
    push = PushForLength(tuning_.gentleShakeLength);
  }
  const float dragPixels = glm::length(controls.drag);
  if (deltaSeconds > 0.0 && dragPixels > 0.0f) {
    const float speed = dragPixels / static_cast<float>(deltaSeconds);
    const float dragPush = std::min((speed - tuning_.dragDeadZone) * tuning_.dragPushPerSpeed, tuning_.maxDragPush);
    if (dragPush > push) {
      push = dragPush;
      // Screen y grows downwards, the phone's y upwards.
      direction = glm::vec2(controls.drag.x, -controls.drag.y) / dragPixels;
    }
  }
  glm::vec3 reading{0.0f, 0.0f, faceDown_ ? 1.0f : -1.0f};
  if (push > 0.0f) reading += glm::vec3(direction * (swingPhase_ < 0.5 ? push : -push), 0.0f);
  return reading;
}

}  // namespace tov
