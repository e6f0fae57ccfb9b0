// The image-pass operations effects use, and what the device supports. Valid while the
// renderer has a GL context (Available()); headless runs without rendering have none.
#pragma once

#include <cstddef>

namespace tov {

class Material;
class RenderTexture;

namespace Graphics {

// A GL context exists (false in headless runs that do not draw).
bool Available();
// Full-screen image effects can run on this device.
bool SupportsImageEffects();

// A colour target of that size from the pool (no depth buffer); give it back with
// ReleaseTemporary. Steady-state frames reuse pooled targets without allocating.
RenderTexture& GetTemporary(int width, int height);
void ReleaseTemporary(RenderTexture& target);
std::size_t TemporariesInUse();

// Copies `source` into `destination` unchanged (scaled to its size).
void Blit(const RenderTexture& source, RenderTexture& destination);
// Draws `source` into `destination` through pass `pass` of `material`.
void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass);
// Through every pass in turn, each reading the previous one's output.
void BlitAllPasses(const RenderTexture& source, RenderTexture& destination, const Material& material);

}  // namespace Graphics
}  // namespace tov
