#include "engine/random/perlin.h"

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace tov {

// stb's noise lies in about -1..1; the third coordinate stays 0 and nothing wraps.
float PerlinNoise(float x, float y) { return 0.5f + 0.5f * stb_perlin_noise3(x, y, 0.0f, 0, 0, 0); }

}  // namespace tov
