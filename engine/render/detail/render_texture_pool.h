// The pool behind Graphics::GetTemporary: colour targets handed out by size and given back,
// so that steady-state frames reuse the same targets without allocating. A target left
// unused for cIdleFrames frames is freed (after a resize the old sizes go).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_texture.h"

namespace tov {

class RenderTexturePool {
 public:
  static constexpr int cIdleFrames = 60;

  // A free target of that size, made when none is free. Needs a GL context.
  RenderTexture& Get(int width, int height);
  // Gives back a target from Get (asserts that it is one in use).
  void Release(RenderTexture& target);
  std::size_t InUse() const { return inUse_; }
  // Targets alive, taken or free (what the pool holds in memory).
  std::size_t Alive() const { return entries_.size(); }

  // Counts Get calls; ReleaseAcquiredSince(mark) gives back every target still in use
  // that was taken after Acquisitions() returned `mark` (what a throwing hook left behind).
  std::uint64_t Acquisitions() const { return acquisitions_; }
  void ReleaseAcquiredSince(std::uint64_t mark);

  // Ages the free targets by a frame and frees those idle for longer than cIdleFrames.
  void EndFrame();

 private:
  struct Entry {
    std::unique_ptr<RenderTexture> target;
    bool inUse = false;
    std::uint64_t acquisition = 0;
    int idleFrames = 0;
  };
  std::vector<Entry> entries_;
  std::size_t inUse_ = 0;
  std::uint64_t acquisitions_ = 0;
};

}  // namespace tov
