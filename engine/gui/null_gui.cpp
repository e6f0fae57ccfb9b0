/*
 * Starts each pass with a white tint and the pointer state from the input.
 */
#include "engine/gui/null_gui.h"

#include "engine/input/input.h"

namespace tov {

void NullGui::BeginPass(glm::vec2, const InputState& input, float, AssetContext&) {
  color_ = glm::vec4(1.0f);
  pointer_ = input.pointerPosition;
  held_ = input.pointerDown;
}

}  // namespace tov
