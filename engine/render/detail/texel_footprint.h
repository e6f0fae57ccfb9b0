// How far a pixel reaches into a texture, for choosing its sampling per draw. A mipmapped
// texture sampling the nearest level picks level 0 wherever a pixel spans under about
// 1.41 texels; there it gives exactly what plain bilinear sampling of level 0 gives, and
// bilinear saves the level selection (on Mesa's software rasteriser the title's wall
// costs about 1.2 to 1.3 times as much through it).
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tov {

// Screen pixels per world unit: a world displacement d moves a point by (dot(x, d),
// dot(y, d)) pixels on a target.
struct ScreenMap {
  glm::vec3 x{0.0f};
  glm::vec3 y{0.0f};
};

// The screen map of an orthographic view-projection onto a target of `size` pixels; false
// for a perspective one, whose footprint changes across a quad.
bool OrthographicScreenMap(const glm::mat4& viewProjection, glm::ivec2 size, ScreenMap& map);

// Whether a quad whose texels step by `texelU` and `texelV` in world space (along the
// texture's u and v) samples level 0 at every pixel under `map`, whichever of the level
// formulas GL allows the GPU uses (the length of a pixel's step in texels, or the sum or
// the larger of its components), with a margin for the GPU's rounding.
bool SamplesLevelZero(const ScreenMap& map, glm::vec3 texelU, glm::vec3 texelV);

}  // namespace tov
