#include "engine/render/detail/texel_footprint.h"

#include <algorithm>
#include <cmath>

namespace tov {
namespace {

// Level 0 is the nearest level below a level of detail of 0.5 (a step of sqrt 2 texels);
// 1.4 leaves about 1 % for the GPU's rounding of it.
constexpr float cMostTexelsPerPixel = 1.4f;

}  // namespace

bool OrthographicScreenMap(const glm::mat4& viewProjection, glm::ivec2 size, ScreenMap& map) {
  const glm::mat4& m = viewProjection;  // m[column][row]
  if (m[0][3] != 0.0f || m[1][3] != 0.0f || m[2][3] != 0.0f || m[3][3] == 0.0f) return false;
  const float halfWidth = 0.5f * static_cast<float>(size.x) / m[3][3];
  const float halfHeight = 0.5f * static_cast<float>(size.y) / m[3][3];
  map.x = glm::vec3(m[0][0], m[1][0], m[2][0]) * halfWidth;
  map.y = glm::vec3(m[0][1], m[1][1], m[2][1]) * halfHeight;
  return true;
}

bool SamplesLevelZero(const ScreenMap& map, glm::vec3 texelU, glm::vec3 texelV) {
  // Screen pixels per texel along u and v; its inverse gives a pixel's step in texels.
  const float a = glm::dot(map.x, texelU), b = glm::dot(map.x, texelV);
  const float c = glm::dot(map.y, texelU), d = glm::dot(map.y, texelV);
  const float det = std::abs(a * d - b * c);
  if (!(det > 0.0f)) return false;
  // A step of one pixel along x is (d, -c) / det texels, along y (-b, a) / det. The sum of
  // a step's components bounds every formula GL allows.
  const float stepX = std::abs(d) + std::abs(c);
  const float stepY = std::abs(b) + std::abs(a);
  return std::max(stepX, stepY) <= cMostTexelsPerPixel * det;
}

}  // namespace tov
