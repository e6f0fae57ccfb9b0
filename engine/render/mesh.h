// Triangle meshes drawn by Graphics::DrawMesh: positions and normals, indexed. The
// vertices stay on the CPU until the first draw with a GL context.
//
// Scene files name the built-in meshes: "Cube" (a unit cube centred on the origin, one
// normal per face).
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace tov {

struct AssetContext;

class Mesh {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
  };

  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint16_t> indices);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // The unit cube, shared by every caller.
  static std::shared_ptr<Mesh> Cube();

  const std::string& Name() const { return name_; }
  std::size_t IndexCount() const { return indices_.size(); }
  // Binds the mesh's vertex array (attribute 0 position, 1 normal), uploading it first
  // when needed. Needs a GL context.
  void Bind() const;

 private:
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
  mutable unsigned array_ = 0;
  mutable unsigned buffers_[2] = {0, 0};
  mutable std::uint64_t device_ = 0;  // the GraphicsDevice the upload belongs to
};

// A scene field naming a built-in mesh ("Cube"), or none.
class MeshRef {
 public:
  MeshRef() = default;
  explicit MeshRef(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
  // Built-in meshes load nothing; `assets` keeps the signature of every asset field.
  static MeshRef FromAssetName(AssetContext& assets, const std::string& assetName);  // throws AssetError
  std::string AssetName() const { return mesh_ ? mesh_->Name() : std::string(); }
  const Mesh* Get() const { return mesh_.get(); }
  explicit operator bool() const { return mesh_ != nullptr; }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace tov
