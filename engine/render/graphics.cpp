/*
 * Forwards image passes, temporaries and mesh submissions to the live GraphicsDevice, which is
 * looked up on each call, so no state is kept here. Calls that cannot work without a device go
 * through Device() and its assert; Available, the two counters and DrawMesh test for null instead
 * and return false, zero or nothing. BlitAllPasses chains the single-pass Blit through
 * temporaries, while ReadPixels and Finish also call GL directly.
 */
#include "engine/render/graphics.h"

#include <GLES3/gl3.h>

#include <cassert>
#include <cstring>

#include "engine/render/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/scoped_temporary.h"

namespace tov::Graphics {
namespace {

GraphicsDevice& Device() {
  GraphicsDevice* device = GraphicsDevice::Current();
  assert(device && "Graphics: used without a GL context (check Graphics::Available())");
  return *device;
}

}  // namespace

bool Available() { return GraphicsDevice::Current() != nullptr; }

// Every GLES 3.0 / WebGL2 device renders to RGBA8 textures, which is all effects need.
bool SupportsImageEffects() { return Available(); }

RenderTexture& GetTemporary(int width, int height) { return Device().Pool().Get(width, height); }

void ReleaseTemporary(RenderTexture& target) { Device().Pool().Release(target); }

std::size_t TemporariesInUse() {
  GraphicsDevice* device = GraphicsDevice::Current();
  return device ? device->Pool().InUse() : 0;
}

void Blit(const RenderTexture& source, RenderTexture& destination) { Device().Copy(source, destination, false); }

void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass) {
  Device().Draw(source, destination, material, pass);
}

void BlitAllPasses(const RenderTexture& source, RenderTexture& destination, const Material& material) {
  const int passes = material.PassCount();
  if (passes == 0) return Blit(source, destination);
  // The first pass reads the source and the last writes the destination: no copy in or out.
  const RenderTexture* current = &source;
  ScopedTemporary held;
  // With three passes, pass 0 draws source into a first temporary, pass 1 draws that into a
  // second, and the call after the loop runs pass 2 into destination. With one pass the loop is
  // skipped.
  for (int pass = 0; pass + 1 < passes; ++pass) {
    ScopedTemporary next(source);
    Blit(*current, *next, material, pass);
    // next ends with this iteration, so its target moves to held, which keeps it alive while
    // current points at it.
    held = std::move(next);
    current = &*held;
  }
  Blit(*current, destination, material, passes - 1);
}

void DrawMesh(const Mesh& mesh, const glm::mat4& localToWorld, const Material& material, int layer) {
  if (GraphicsDevice* device = GraphicsDevice::Current()) device->Meshes().Submit(mesh, localToWorld, material, layer);
}

std::size_t SubmittedMeshes() {
  GraphicsDevice* device = GraphicsDevice::Current();
  return device ? device->Meshes().Submitted() : 0;
}

std::vector<std::uint8_t> ReadPixels(const RenderTexture& target) {
  // Called only for its assert that a device exists.
  Device();
  const std::size_t row = static_cast<std::size_t>(target.Width()) * 4;
  std::vector<std::uint8_t> bottomFirst(row * static_cast<std::size_t>(target.Height()));
  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
  // A row of width * 4 bytes is already a multiple of 4, so GL adds no padding. An alignment of 8
  // would pad a 3-pixel row from 12 to 16 bytes and no longer match row.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<std::uint8_t> topFirst(bottomFirst.size());
  // GL returns the bottom row first, so at height 3 output row 0 comes from read row 2.
  for (int y = 0; y < target.Height(); ++y) {
    std::memcpy(&topFirst[row * static_cast<std::size_t>(y)],
                &bottomFirst[row * static_cast<std::size_t>(target.Height() - 1 - y)], row);
  }
  return topFirst;
}

void Finish() {
  Device();
  glFinish();
}

}  // namespace tov::Graphics
