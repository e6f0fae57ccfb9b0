/*
 * Converts by splitting the hue circle into six sectors, each running from one primary or
 * secondary colour to the next. Both directions keep alpha.
 */
#include "engine/gui/color_hsv.h"

#include <algorithm>
#include <cmath>

namespace tov {

glm::vec4 RGBToHSV(glm::vec4 c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float delta = max - min;
  float h = 0.0f;
  if (delta > 0.0f) {
    if (max == c.r) {
      h = (c.g - c.b) / delta;
    } else if (max == c.g) {
      h = 2.0f + (c.b - c.r) / delta;
    } else {
      h = 4.0f + (c.r - c.g) / delta;
    }
    h /= 6.0f;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which
    // wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
  }
  const float s = max > 0.0f ? delta / max : 0.0f;
  return {h, s, max, c.a};
}

glm::vec4 HSVToRGB(glm::vec4 hsv) {
  const float h = hsv.x - std::floor(hsv.x);
  const float s = std::clamp(hsv.y, 0.0f, 1.0f);
  const float v = hsv.z;
  const float sector = h * 6.0f;
  // Rounding can make h exactly 1 for a tiny negative hue, giving sector 6; the modulo brings it
  // back to 0, red.
  const int i = static_cast<int>(sector) % 6;
  const float f = sector - std::floor(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      return {v, t, p, hsv.w};
    case 1:
      return {q, v, p, hsv.w};
    case 2:
      return {p, v, t, hsv.w};
    case 3:
      return {p, q, v, hsv.w};
    case 4:
      return {t, p, v, hsv.w};
    default:
      return {v, p, q, hsv.w};
  }
}

}  // namespace tov
