// Helpers shared by the renderer's quad batches (sprites, the UI): colours as vertex bytes,
// and an index buffer of two triangles per quad that grows as batches do.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tov {

inline std::uint8_t ColorByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Makes `indexBuffer`, bound to `vertexArray`, cover at least `quads` quads (vertices 4i to
// 4i+3 each); `capacity` is how many it covers now, doubled as it grows.
void ReserveQuadIndices(unsigned vertexArray, unsigned indexBuffer, std::size_t& capacity, std::size_t quads);

}  // namespace tov
