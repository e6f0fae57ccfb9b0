// Two-dimensional Perlin noise, smooth in both arguments, mapped to about 0..1 (0.5 at
// whole-number points).
#pragma once

namespace tov {

float PerlinNoise(float x, float y);

}  // namespace tov
