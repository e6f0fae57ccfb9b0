// Colour render targets (no depth buffer): the camera's image, the pool's temporaries and
// the screen. Made by Graphics; game code only reads the size.
#pragma once

namespace tov {

class RenderTexture {
 public:
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;
  ~RenderTexture();

  int Width() const { return width_; }
  int Height() const { return height_; }
  unsigned ColorTexture() const { return colorTexture_; }  // GL texture name, 0 for the screen
  unsigned Framebuffer() const { return framebuffer_; }    // GL framebuffer name, 0 for the screen

  // A target of its own (the renderer and the temporary pool make these).
  static RenderTexture* CreateOwned(int width, int height);
  // The screen's framebuffer, for `width` x `height` pixels (owns nothing).
  static RenderTexture* Screen(int width, int height);

 private:
  RenderTexture(unsigned framebuffer, unsigned colorTexture, int width, int height, bool owned)
      : framebuffer_(framebuffer), colorTexture_(colorTexture), width_(width), height_(height), owned_(owned) {}
  unsigned framebuffer_;
  unsigned colorTexture_;
  int width_;
  int height_;
  bool owned_;
};

}  // namespace tov
