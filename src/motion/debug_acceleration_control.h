// A development panel of buttons, one per child object in flag order, each toggling one
// of three debug flags and showing it by its image's colour (green on, white off). The
// flags array becomes AccelerationState's DebugSignal, shared, not copied. The panel
// destroys its own object as it is created, so a normal run never keeps it on screen.
#pragma once

#include <array>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/scene/component.h"

namespace tov {

class DebugAccelerationControl : public Component {
 public:
  using Flags = std::array<bool, 3>;
  static constexpr glm::vec4 cOnColor{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 cOffColor{1.0f, 1.0f, 1.0f, 1.0f};

  template <class V>
  void fields(V& v) {
    v("flags", flags);
  }

  // Destroys this object and its children (at the end of the frame).
  void Awake() override;
  // Wires each child's Button to toggle its flag. A child without a Button or an Image
  // is logged and left unwired; a click on a child past the third is refused with
  // std::out_of_range (which the click stream logs) and changes nothing.
  void Start() override;

  const std::shared_ptr<Flags>& GetFlags() const { return flags; }

 private:
  void OnChildClicked(std::size_t index);

  std::shared_ptr<Flags> flags = std::make_shared<Flags>();
};

}  // namespace tov
