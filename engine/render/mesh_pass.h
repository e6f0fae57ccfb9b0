// Meshes submitted for this frame (Graphics::DrawMesh) and what a camera draws of them:
// every mesh, depth-tested, into the camera's image after its sprites, and, for a camera
// that asks for it (Camera::depthTextureMode), the depth-and-normals texture its image
// effects read as "_CameraDepthNormalsTexture".
//
// Meshes are drawn with the built-in lit shading, in the material's main colour
// ("_Color", white when unset): a light from the upper left and a little ambient.
//
// The depth-and-normals texture holds, per pixel, the view-space normal in rg (mapped
// from -1..1 to 0..1) and the linear depth (0 at the camera, 1 at its far plane) in b + a
// / 255 (two 8-bit halves); where nothing was drawn it is (0.5, 0.5, 1, 1): facing the
// camera, at the far plane. Sprites are not in it.
//
// Owned by the GraphicsDevice; the renderer drives it. Steady-state frames allocate
// nothing: the queue keeps its capacity, targets are remade only when the size changes.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

namespace tov {

class Camera;
class Material;
class Mesh;
class RenderTexture;

class MeshPass {
 public:
  static constexpr const char* cDepthNormalsTexture = "_CameraDepthNormalsTexture";

  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  struct Submission {
    const Mesh* mesh;
    glm::mat4 localToWorld;
    const Material* material;
    int layer;
  };

  // Queues a draw for this frame; `mesh` and `material` must live until it is drawn.
  void Submit(const Mesh& mesh, const glm::mat4& localToWorld, const Material& material, int layer);
  std::size_t Submitted() const { return queue_.size(); }
  // This frame's submissions, in order.
  const std::vector<Submission>& Queue() const { return queue_; }

  // Draws the queue into `image` as `camera` sees it, and its depth-and-normals texture
  // when the camera asks for one. Returns the number of meshes drawn.
  int DrawCamera(const Camera& camera, const RenderTexture& image);
  // Forgets this frame's submissions.
  void EndFrame() { queue_.clear(); }

 private:
  // A framebuffer drawing into a colour texture with a depth buffer of its own.
  struct DepthTarget {
    unsigned framebuffer = 0;
    unsigned depth = 0;
    unsigned color = 0;      // the texture drawn into
    bool ownsColor = false;  // made here (the depth-and-normals texture)
    int width = 0;
    int height = 0;
  };

  bool EnsurePrograms();
  void Prepare(DepthTarget& target, unsigned color, int width, int height, bool ownColor);
  static void Free(DepthTarget& target);
  void DrawQueue(unsigned program, const glm::mat4& view, const glm::mat4& projection);

  std::vector<Submission> queue_;
  unsigned litProgram_ = 0;
  unsigned depthNormalsProgram_ = 0;
  bool programsFailed_ = false;
  DepthTarget imageTarget_;
  DepthTarget depthNormals_;
};

}  // namespace tov
