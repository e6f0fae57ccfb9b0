// An accelerometer for computers that have none: the reading a phone would give, worked
// out once per frame from the keys held and the pointer dragged. It knows nothing of any
// platform, so the desktop feeds it plain key states and tests drive it directly.
//
// Readings follow the game's convention (units of g, z -1 face up, +1 face down). Lying
// still, a reading is exactly gravity. A shake adds a sideways push that swaps sides
// shakeSwingsPerSecond times a second; the push keeps one size while the shake lasts,
// so every window of readings has the same average length at any frame rate. The game
// gives the strengths (SimulatedMotionTuning); untuned, keys and drags push nothing.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tov {

struct SimulatedMotionTuning {
  // Reading lengths in g while a shake key is held; 1 g or less pushes nothing.
  float hardShakeLength = 0.0f;
  float gentleShakeLength = 0.0f;
  double shakeSwingsPerSecond = 0.0;
  // Drags slower than this (pixels per second) are pointing at a button, not shaking.
  float dragDeadZone = 0.0f;
  // Sideways push in g per pixel per second of drag speed above the dead zone.
  float dragPushPerSpeed = 0.0f;
  float maxDragPush = 0.0f;
};

class SimulatedMotion {
 public:
  // One frame's keys and pointer.
  struct Controls {
    bool hardShakeHeld = false;
    bool gentleShakeHeld = false;
    // True on the frame the key is pressed: turns the phone face down, or back up.
    bool turnOverPressed = false;
    // Pixels the pointer moved this frame with its button held; y grows downwards.
    glm::vec2 drag{0.0f};
  };

  // Advances one frame lasting `deltaSeconds` (0 or more) and returns its reading.
  glm::vec3 Advance(double deltaSeconds, const Controls& controls);
  bool IsFaceDown() const { return faceDown_; }
  void SetTuning(const SimulatedMotionTuning& tuning) { tuning_ = tuning; }

 private:
  SimulatedMotionTuning tuning_;
  bool faceDown_ = false;
  double swingPhase_ = 0.0;  // in swings, within [0, 1); the first half pushes one way
};

}  // namespace tov
