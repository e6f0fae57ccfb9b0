/*
 * Puts one of the part's variants on the renderer of its own object and remembers the index. Awake
 * has to find that renderer before the first Show, and the random pick passes through the same
 * checks as a chosen index.
 */
#include "src/game/sprite_selector.h"

#include <stdexcept>
#include <string>

#include "engine/random/random.h"
#include "engine/scene/game_object.h"

namespace tov {

void SpriteSelector::Awake() { targetRenderer_ = GetGameObject().GetComponent<SpriteRenderer>(); }

void SpriteSelector::Show(int idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= parts.size()) {
    throw std::out_of_range("SpriteSelector on \"" + GetGameObject().Path() + "\": variant " + std::to_string(idx) +
                            " is outside its " + std::to_string(parts.size()) + " parts");
  }
  if (!targetRenderer_) {
    throw std::logic_error("SpriteSelector on \"" + GetGameObject().Path() + "\": no SpriteRenderer on its object");
  }
  targetRenderer_->sprite = parts[static_cast<std::size_t>(idx)];
  // Recorded after both checks, so a refused Show keeps the previous index.
  shown_ = idx;
}

void SpriteSelector::ShowAtRamdom() { Show(Random::Range(static_cast<int>(parts.size()))); }

}  // namespace tov
