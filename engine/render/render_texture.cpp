/*
 * Makes and frees colour targets. The device id stored in each one tells the destructor whether it
 * owns GL objects and whether their context is still the current one.
 */
#include "engine/render/render_texture.h"

#include <GLES3/gl3.h>

#include <cassert>

#include "engine/render/graphics_device.h"

namespace tov {

RenderTexture::~RenderTexture() {
  // Screen targets carry id 0 and free nothing. After a change of device the old names may denote
  // other objects, so they are left alone.
  if (device_ == 0 || device_ != GraphicsDevice::CurrentId()) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &colorTexture_);
}

std::unique_ptr<RenderTexture> RenderTexture::CreateOwned(int width, int height) {
  assert(GraphicsDevice::Current() && "RenderTexture::CreateOwned: there is no GL context");
  assert(width > 0 && height > 0 && "RenderTexture::CreateOwned: the size must be positive");
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Immutable storage: another size needs a new target.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  // The new framebuffer stays bound on return, so callers bind their own target before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  assert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
  return std::unique_ptr<RenderTexture>(
      new RenderTexture(framebuffer, texture, width, height, GraphicsDevice::CurrentId()));
}

std::unique_ptr<RenderTexture> RenderTexture::Screen(int width, int height, unsigned framebuffer) {
  // Colour texture 0 is also how Renderer::DrawScene recognises the screen and keeps it opaque.
  return std::unique_ptr<RenderTexture>(new RenderTexture(framebuffer, 0, width, height, 0));
}

}  // namespace tov
