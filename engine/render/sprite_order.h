// The frame's sprites in drawing order, kept in the sprite batch from one frame to the
// next. Most frames change nothing or little (the title's wall stands still while a few
// portraits blink, their blinks' objects turned on and off), so the order holds every
// renderer that has a sprite, shown or hidden (hidden ones drawn as nothing), and is
// sorted again only when a renderer gains or loses its sprite or a shown sprite's depth,
// sortingOrder or texture changes (or it comes back changed so); a sprite that only moved,
// changed its picture or colour, or was hidden or shown has its own quad rewritten; a
// frame where nothing changed uploads nothing. The order is the one SpriteRenderer
// describes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace tov {

class SpriteBatch;
class SpriteRenderer;
struct Sprite;

class SpriteOrder {
 public:
  // Brings `batch` up to date with `renderers` (every sprite renderer of the scene, in a
  // stable order); `listChanged` says the list is not the one of the last call.
  void Update(const std::vector<SpriteRenderer*>& renderers, bool listChanged, SpriteBatch& batch);

 private:
  // How many renderers ahead Update asks for a renderer, and half as many for its object
  // (which it finds only through the renderer).
  static constexpr std::size_t cPrefetchAhead = 16;

  // What the batch holds of one renderer, at the renderer's index: as it was last shown
  // (or sorted, for one hidden since).
  struct Entry {
    std::uint64_t worldStamp = 0;
    const Sprite* sprite = nullptr;
    glm::vec4 color{0.0f};
    float z = 0.0f;
    int sortingOrder = 0;
    bool member = false;     // it has a sprite, so a slot in the batch
    bool visible = false;    // its slot is shown
    std::uint32_t slot = 0;  // its quad in the batch, while a member
  };
  struct Key {
    float z;
    int sortingOrder;
    std::uint64_t creation;
    std::uint32_t entry;
  };
  void Rebuild(const std::vector<SpriteRenderer*>& renderers, SpriteBatch& batch);

  std::vector<Entry> entries_;
  std::vector<Key> keys_;
  std::vector<std::uint32_t> changed_;  // entries whose quads need rewriting
};

}  // namespace tov
