// Shows one card's portrait through the camera's twist and shaker at a fixed distortion,
// so a person can see what the players see at 100 (full), 50 and 0. The command line's
// --card, --gender and --distortion override the scene's fields.
#pragma once

#include "src/effects/shaker.h"
#include "src/effects/twist.h"
#include "src/game/card_pile.h"
#include "src/game/mind_image_filter.h"

namespace tov {

class CardPreview : public Component {
 public:
  int card = 1;  // 1..18
  CardPile::Gender gender = CardPile::Gender::Girl;
  float distortion = 100.0f;   // the game's scale: 100 full, 0 none
  float twistExponent = 1.0f;  // as the main game's MindImageFilter has it
  Ref<Twist> twist;
  Ref<Shaker> shaker;

  template <class V>
  void fields(V& v) {
    v("card", card);
    v("gender", gender);
    v("distortion", distortion);
    v("twistExponent", twistExponent);
    v("twist", twist);
    v("shaker", shaker);
  }

  // Takes the command line's values (refusing bad ones with std::invalid_argument).
  void Awake() override;
  // Makes the portrait and shows the card.
  void Start() override;
  // Holds the distortion and lets the twist wobble as in the game.
  void Update() override;
};

}  // namespace tov
