// What girl and boy portraits share: five parts set from a card's row of variant indexes
// or at random, and a blink at random moments. GirlManager and BoyManager derive from it
// with their own card tables; it is not a component of its own.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "src/game/sprite_selector.h"

namespace tov {

class GameObject;

class PortraitManager : public Component {
 public:
  static constexpr std::size_t cPartCount = 5;
  static constexpr int cCardCount = 18;
  // Per-frame chance that a blink starts.
  static constexpr float cBlinkChance = 0.01f;
  static constexpr float cBlinkDelaySeconds = 1.0f;
  static constexpr float cBlinkClosedSeconds = 0.12f;

  // One variant index per part, in the gender's part order.
  using CardProperty = std::array<int, cPartCount>;

  // The parts in the gender's part order; sprites[0] is the eye.
  std::array<Ref<SpriteSelector>, cPartCount> sprites;
  // Picks random variants before the first frame (off where the card pile sets the parts).
  bool isShowAtRandomOnStart = false;
  // The closed-eyes image that stands in for the eye part during a blink.
  Ref<GameObject> blink;
  // Closed eyes per eye variant, when an eye variant carries more than eyes (glasses): the
  // blink then shows blinkParts[eye variant]. Empty: the blink's own sprite serves all.
  std::vector<SpriteRef> blinkParts;

  // Every part picks a random variant, independently.
  void ShowAtRandom();

  void Start() override;
  // The blink trigger.
  void Update() override;

  template <class V>
  void fields(V& v) {
    v.Required("sprites", sprites);
    v("isShowAtRandomOnStart", isShowAtRandomOnStart);
    v.Required("blink", blink);
    v("blinkParts", blinkParts);
  }

 protected:
  PortraitManager() = default;
  // Shows row[i] on part i, in order (a bad variant stops at that part).
  void ShowRow(const CardProperty& row);

 private:
  SpriteSelector& Part(std::size_t i) const;
  GameObject& BlinkObject() const;
  // Gives the blink the closed eyes of the eye variant now shown.
  void MatchBlinkToEye();
  Routine Blink();
};

}  // namespace tov
