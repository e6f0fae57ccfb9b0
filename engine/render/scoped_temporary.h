// A pool temporary held for a scope: taken with Graphics::GetTemporary when made, given
// back with Graphics::ReleaseTemporary when it goes out of scope (or is moved onto), so an
// image pass returns every temporary on every path, early returns and exceptions alike.
#pragma once

#include <cassert>
#include <utility>

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"

namespace tov {

class ScopedTemporary {
 public:
  // Holds none until one is moved onto it.
  ScopedTemporary() : target_(nullptr) {}
  ScopedTemporary(int width, int height) : target_(&Graphics::GetTemporary(width, height)) {}
  // A temporary of `like`'s size.
  explicit ScopedTemporary(const RenderTexture& like) : ScopedTemporary(like.Width(), like.Height()) {}
  ScopedTemporary(ScopedTemporary&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {}
  ScopedTemporary& operator=(ScopedTemporary&& other) noexcept {
    if (this != &other) {
      Release();
      target_ = std::exchange(other.target_, nullptr);
    }
    return *this;
  }
  ScopedTemporary(const ScopedTemporary&) = delete;
  ScopedTemporary& operator=(const ScopedTemporary&) = delete;
  ~ScopedTemporary() { Release(); }

  RenderTexture& operator*() const {
    assert(target_ && "ScopedTemporary: read after release");
    return *target_;
  }
  RenderTexture* operator->() const { return target_; }

  // Gives the target back before the scope ends (as soon as nothing reads it any more).
  void Release() {
    if (target_) Graphics::ReleaseTemporary(*std::exchange(target_, nullptr));
  }

 private:
  RenderTexture* target_;
};

}  // namespace tov
