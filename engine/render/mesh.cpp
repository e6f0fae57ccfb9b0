/*
 * Holds mesh geometry on the CPU and uploads it to GL the first time it is bound. Constructing a
 * mesh makes no GL calls, so meshes can exist without a context. Bind records the id of the device
 * it uploaded under, and both Bind and the destructor compare it with the current id to tell
 * whether the GL names still belong to a live context.
 */
#include "engine/render/mesh.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/assets/asset_error.h"
#include "engine/render/graphics_device.h"

namespace tov {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint16_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {}

Mesh::~Mesh() {
  // Under another device these numbers could name that device's objects, so they are dropped
  // without deleting.
  if (array_ && device_ == GraphicsDevice::CurrentId()) {
    glDeleteVertexArrays(1, &array_);
    glDeleteBuffers(2, buffers_);
  }
}

std::shared_ptr<Mesh> Mesh::Cube() {
  static const std::shared_ptr<Mesh> cube = [] {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    // Each face: its normal n and two axes u, v spanning it.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    // Each face has its own four vertices because normals differ between faces, giving 24 vertices
    // and 36 indices. In every row u cross v equals n, so the corners run counter-clockwise seen
    // from outside; a swapped pair would flip that face's winding. The first corner of the +x face
    // is 0.5 * (1, -1, -1) = (0.5, -0.5, -0.5).
    for (const auto& [n, u, v] : faces) {
      const auto first = static_cast<std::uint16_t>(vertices.size());
      for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        vertices.push_back({0.5f * (n + corner.x * u + corner.y * v), n});
      // Two triangles share the diagonal from corner 0 to corner 2. The second face starts at
      // vertex 4 and adds 4, 5, 6, 4, 6, 7.
      for (const int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(first + i));
    }
    return std::make_shared<Mesh>("Cube", std::move(vertices), std::move(indices));
  }();
  return cube;
}

void Mesh::Bind() const {
  const std::uint64_t device = GraphicsDevice::CurrentId();
  // Names from an earlier device are overwritten, not deleted, since they went with its context.
  if (!array_ || device_ != device) {
    glGenVertexArrays(1, &array_);
    glGenBuffers(2, buffers_);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    // The vertex array records this binding, so it must be bound first; afterwards binding the
    // array alone brings the indices back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                 indices_.data(), GL_STATIC_DRAW);
    device_ = device;
    // The new vertex array is still bound, so both paths leave the mesh ready to draw.
    return;
  }
  glBindVertexArray(array_);
}

MeshRef MeshRef::FromAssetName(AssetContext&, const std::string& assetName) {
  // The match is exact and case-sensitive, and every reference shares the one cube.
  if (assetName == "Cube") return MeshRef(Mesh::Cube());
  throw AssetError("no built-in mesh \"" + assetName + "\" (there is \"Cube\")");
}

}  // namespace tov
