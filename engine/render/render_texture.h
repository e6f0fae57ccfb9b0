// Colour render targets (RGBA8, no depth buffer): the camera's image, the pool's
// temporaries and the screen. Made by the renderer and the temporary pool; game code only
// reads the size. A target is valid while the GL context that made it lives.
#pragma once

#include <cstdint>
#include <memory>

namespace tov {

class RenderTexture {
 public:
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;
  ~RenderTexture();

  int Width() const { return width_; }
  int Height() const { return height_; }
  unsigned ColorTexture() const { return colorTexture_; }  // GL texture name, 0 for the screen
  unsigned Framebuffer() const { return framebuffer_; }    // GL framebuffer name

  // A target of its own, with linear filtering and clamped edges. Needs a GL context.
  static std::unique_ptr<RenderTexture> CreateOwned(int width, int height);
  // The screen: `framebuffer` (0 for the window's own) of `width` x `height` pixels. Owns
  // nothing and cannot be read as a texture.
  static std::unique_ptr<RenderTexture> Screen(int width, int height, unsigned framebuffer = 0);

 private:
  RenderTexture(unsigned framebuffer, unsigned colorTexture, int width, int height, std::uint64_t device)
      : framebuffer_(framebuffer), colorTexture_(colorTexture), width_(width), height_(height), device_(device) {}
  unsigned framebuffer_;
  unsigned colorTexture_;
  int width_;
  int height_;
  std::uint64_t device_;  // the GraphicsDevice that made it; 0 when it owns nothing
};

}  // namespace tov
