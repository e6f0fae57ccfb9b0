/*
 * Grows an index buffer for quad batches, rewriting it whole when a batch outgrows it.
 */
#include "engine/render/quad_indices.h"

#include <GLES3/gl3.h>

#include <vector>

namespace tov {

void ReserveQuadIndices(unsigned vertexArray, unsigned indexBuffer, std::size_t& capacity, std::size_t quads) {
  if (quads <= capacity) return;
  // From 0, 10 quads reserve 256; from 256, 300 reserve 512.
  capacity = std::max(quads, std::max<std::size_t>(capacity * 2, 256));
  std::vector<std::uint32_t> indices(capacity * 6);
  for (std::size_t i = 0; i < capacity; ++i) {
    const auto v = static_cast<std::uint32_t>(i * 4);
    const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(quad, quad + 6, &indices[i * 6]);
  }
  // The vertex array records the index buffer binding, so it must be bound first.
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

}  // namespace tov
