#include "engine/render/sprite_order.h"

#include <algorithm>

#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace tov {

void SpriteOrder::Update(const std::vector<SpriteRenderer*>& renderers, bool listChanged, SpriteBatch& batch) {
  bool resort = listChanged || entries_.size() != renderers.size();
  if (resort) entries_.assign(renderers.size(), Entry());
  changed_.clear();
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    // The renderers and their objects lie scattered over megabytes: without asking for
    // them ahead, a still wall of thousands of sprites waits on memory for each one.
    if (i + cPrefetchAhead < renderers.size()) renderers[i + cPrefetchAhead]->Prefetch();
    if (i + cPrefetchAhead / 2 < renderers.size())
      renderers[i + cPrefetchAhead / 2]->GetGameObject().PrefetchWorldTest();
    const SpriteRenderer& renderer = *renderers[i];
    Entry& entry = entries_[i];
    const Sprite* sprite = renderer.sprite.Get();
    if ((sprite != nullptr) != entry.member) {
      resort = true;
      entry.member = sprite != nullptr;
    }
    if (!sprite) {
      entry.visible = false;
      continue;
    }
    if (!renderer.IsActiveAndEnabled()) {
      if (entry.visible) changed_.push_back(static_cast<std::uint32_t>(i));  // to hide
      entry.visible = false;
      continue;
    }
    const GameObject& object = renderer.GetGameObject();
    const glm::mat4& world = object.LocalToWorld();
    const bool shown = !entry.visible;
    entry.visible = true;
    if (!shown && object.WorldStamp() == entry.worldStamp && sprite == entry.sprite && renderer.color == entry.color &&
        renderer.sortingOrder == entry.sortingOrder)
      continue;
    const float z = world[3].z;  // only now: the matrix lies beyond what was prefetched
    // A new texture can split or join the batch's runs, so it takes a rebuild too.
    if (z != entry.z || renderer.sortingOrder != entry.sortingOrder || !entry.sprite ||
        sprite->texture != entry.sprite->texture)
      resort = true;
    entry.worldStamp = object.WorldStamp();
    entry.sprite = sprite;
    entry.color = renderer.color;
    entry.z = z;
    entry.sortingOrder = renderer.sortingOrder;
    changed_.push_back(static_cast<std::uint32_t>(i));
  }
  if (resort) {
    Rebuild(renderers, batch);
    return;
  }
  if (changed_.empty()) return;
  for (std::uint32_t i : changed_) {
    const Entry& entry = entries_[i];
    if (!entry.visible) {
      batch.Hide(entry.slot);
    } else if (!batch.Replace(entry.slot, *entry.sprite, renderers[i]->GetGameObject().LocalToWorld(), entry.color)) {
      Rebuild(renderers, batch);  // shown in a run of another texture
      return;
    }
  }
  batch.Upload();
}

void SpriteOrder::Rebuild(const std::vector<SpriteRenderer*>& renderers, SpriteBatch& batch) {
  keys_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (!entry.member) continue;
    if (!entry.visible) {  // sorted where it stands now, to be shown there if it comes back unchanged
      const SpriteRenderer& renderer = *renderers[i];
      const GameObject& object = renderer.GetGameObject();
      entry.z = object.LocalToWorld()[3].z;
      entry.worldStamp = object.WorldStamp();
      entry.sprite = renderer.sprite.Get();
      entry.color = renderer.color;
      entry.sortingOrder = renderer.sortingOrder;
    }
    keys_.push_back({entry.z, entry.sortingOrder, renderers[i]->CreationIndex(), static_cast<std::uint32_t>(i)});
  }
  std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
    if (a.z != b.z) return a.z > b.z;  // far first
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.creation < b.creation;
  });
  batch.Clear();
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    Entry& entry = entries_[keys_[k].entry];
    entry.slot = static_cast<std::uint32_t>(k);
    if (entry.visible) {
      batch.Add(*entry.sprite, renderers[keys_[k].entry]->GetGameObject().LocalToWorld(), entry.color);
    } else {
      batch.AddHidden(*entry.sprite);
    }
  }
  batch.Upload();
}

}  // namespace tov
