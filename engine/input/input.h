// What the player does, as the game sees it in one frame: the accelerometer reading, the
// pointer, and clicks on buttons. Platforms fill it in the frame's input step.
//
// The accelerometer is in units of standard gravity, z about -1 when the phone lies face
// up and +1 face down; every platform converts its source to this convention.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace tov {

struct InputState {
  static constexpr glm::vec3 cFaceUpStill{0.0f, 0.0f, -1.0f};

  glm::vec3 acceleration = cFaceUpStill;
  glm::vec2 pointerPosition{0.0f};  // pixels, origin top left
  bool pointerDown = false;
  bool pointerPressedThisFrame = false;
  bool pointerReleasedThisFrame = false;
  // Buttons to click this frame, each given as an object path or as `Type.field`
  // (the object a component's reference field points to). Consumed by the runtime.
  std::vector<std::string> clickTargets;
};

}  // namespace tov
