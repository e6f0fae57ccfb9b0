// RGB colours to hue, saturation and brightness (value) and back, in the standard hexcone
// model; every component is 0..1 (hue a fraction of a turn: 0 red, 1/3 green, 2/3 blue)
// and alpha passes through unchanged.
#pragma once

#include <glm/vec4.hpp>

namespace tov {

// (r, g, b, a) to (h, s, v, a). Greys have hue 0; black has saturation 0.
glm::vec4 RGBToHSV(glm::vec4 rgba);
// (h, s, v, a) to (r, g, b, a); a hue outside 0..1 wraps around.
glm::vec4 HSVToRGB(glm::vec4 hsva);

}  // namespace tov
