/*
 * Hands out targets by flipping a flag on pool entries. inUse_ changes beside each flip, which
 * keeps the count right without a scan.
 */
#include "engine/render/detail/render_texture_pool.h"

#include <algorithm>
#include <cassert>

namespace tov {

RenderTexture& RenderTexturePool::Get(int width, int height) {
  ++acquisitions_;
  for (Entry& e : entries_) {
    if (!e.inUse && e.target->Width() == width && e.target->Height() == height) {
      e.inUse = true;
      e.acquisition = acquisitions_;
      e.idleFrames = 0;
      ++inUse_;
      return *e.target;
    }
  }
  entries_.push_back({RenderTexture::CreateOwned(width, height), true, acquisitions_, 0});
  ++inUse_;
  // The entry holds its target by pointer, so this reference stays valid when entries_ grows and
  // moves its entries.
  return *entries_.back().target;
}

void RenderTexturePool::Release(RenderTexture& target) {
  for (Entry& e : entries_) {
    if (e.target.get() != &target) continue;
    assert(e.inUse && "Graphics::ReleaseTemporary: this temporary was already released");
    if (e.inUse) {
      e.inUse = false;
      --inUse_;
    }
    return;
  }
  assert(false && "Graphics::ReleaseTemporary: the target did not come from Graphics::GetTemporary");
}

void RenderTexturePool::ReleaseAcquiredSince(std::uint64_t mark) {
  for (Entry& e : entries_) {
    if (e.inUse && e.acquisition > mark) {
      e.inUse = false;
      --inUse_;
    }
  }
}

void RenderTexturePool::EndFrame() {
  for (Entry& e : entries_) {
    if (!e.inUse) ++e.idleFrames;
  }
  // Get resets idleFrames, so the count covers one unbroken idle stretch: a free target survives
  // 60 calls and is freed by the 61st.
  std::erase_if(entries_, [](const Entry& e) { return !e.inUse && e.idleFrames > cIdleFrames; });
}

}  // namespace tov
