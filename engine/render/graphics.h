// The image-pass operations effects use, and what the device supports. Valid while the
// renderer has a GL context (Available()); headless runs without rendering have none, and
// calling the drawing operations then is a mistake (asserts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

namespace tov {

class Material;
class Mesh;
class RenderTexture;

namespace Graphics {

// A GL context exists (false in headless runs that do not draw).
bool Available();
// Full-screen image effects can run on this device.
bool SupportsImageEffects();

// A colour target of that size from the pool (no depth buffer; its contents are left from
// its last use); give it back with ReleaseTemporary. Steady-state frames reuse pooled
// targets without allocating.
RenderTexture& GetTemporary(int width, int height);
void ReleaseTemporary(RenderTexture& target);
std::size_t TemporariesInUse();

// Copies `source` into `destination` unchanged (scaled to its size).
void Blit(const RenderTexture& source, RenderTexture& destination);
// Draws `source` into `destination` through pass `pass` of `material`; a copy when the
// material's shader is not supported, std::out_of_range for a pass it does not have.
void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass);
// Through every pass in turn, each reading the previous one's output (a copy for a shader
// without passes). Temporaries it takes are released before it returns.
void BlitAllPasses(const RenderTexture& source, RenderTexture& destination, const Material& material);

// Submits `mesh` for drawing this frame, at `localToWorld`, in `material`'s main colour,
// by every camera (engine/render/mesh_pass.h); `layer` goes with the draw (every camera
// draws every layer). Both must live until the frame is rendered. Nothing is drawn without
// a GL context.
void DrawMesh(const Mesh& mesh, const glm::mat4& localToWorld, const Material& material, int layer);
// The meshes submitted so far this frame.
std::size_t SubmittedMeshes();

// The pixels of `target` (also the screen), RGBA, top row first.
std::vector<std::uint8_t> ReadPixels(const RenderTexture& target);
// Waits until the GPU has carried out everything asked of it so far (benchmarks time
// whole frames with it).
void Finish();

}  // namespace Graphics
}  // namespace tov
