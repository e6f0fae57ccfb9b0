// An OpenGL ES 3 context without a window, for headless runs that draw: EGL's surfaceless
// platform (Mesa; software rendering where there is no GPU), with an offscreen framebuffer
// that stands for the screen. The only file that includes EGL headers is its source.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace tov {

class HeadlessGl {
 public:
  // A context, current on this thread, and a screen of `size` pixels; nullptr with `error`
  // set when EGL cannot give one (no EGL, no surfaceless platform, no ES 3 context).
  static std::unique_ptr<HeadlessGl> Create(glm::ivec2 size, std::string& error);
  ~HeadlessGl();
  HeadlessGl(const HeadlessGl&) = delete;
  HeadlessGl& operator=(const HeadlessGl&) = delete;

  // The framebuffer standing for the screen (RGBA8).
  unsigned Framebuffer() const { return framebuffer_; }
  // Gives the screen a new size; its contents are lost.
  void Resize(glm::ivec2 size);

 private:
  HeadlessGl() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned colorBuffer_ = 0;
};

}  // namespace tov
