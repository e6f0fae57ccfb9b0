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
    const SpriteRenderer& renderer = *renderers[i];
    Entry& entry = entries_[i];
    const bool visible = renderer.sprite && renderer.IsActiveAndEnabled();
    if (visible != entry.visible) {
      resort = true;
      entry.visible = visible;
    }
    if (!visible) continue;
    const GameObject& object = renderer.GetGameObject();
    const float z = object.LocalToWorld()[3].z;
    const Sprite* sprite = renderer.sprite.Get();
    if (object.WorldStamp() == entry.worldStamp && sprite == entry.sprite && renderer.color == entry.color &&
        renderer.sortingOrder == entry.sortingOrder)
      continue;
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
  } else if (!changed_.empty()) {
    for (std::uint32_t i : changed_) {
      const Entry& entry = entries_[i];
      batch.Replace(entry.slot, *entry.sprite, renderers[i]->GetGameObject().LocalToWorld(), entry.color);
    }
    batch.Upload();
  }
}

void SpriteOrder::Rebuild(const std::vector<SpriteRenderer*>& renderers, SpriteBatch& batch) {
  keys_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].visible)
      keys_.push_back(
          {entries_[i].z, entries_[i].sortingOrder, renderers[i]->CreationIndex(), static_cast<std::uint32_t>(i)});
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
    batch.Add(*entry.sprite, renderers[keys_[k].entry]->GetGameObject().LocalToWorld(), entry.color);
  }
  batch.Upload();
}

}  // namespace tov
