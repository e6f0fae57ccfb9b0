/*
 * Builds the deck, then serves rounds of Drow, Answer and Discard. They share selectedCardNum,
 * which Drow sets and the other two read through SelectedIndex, and gender, which Discard flips
 * for the next round.
 */
#include "src/game/card_pile.h"

#include <stdexcept>
#include <string>

#include "engine/random/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "src/core/list_extension.h"

namespace tov {

void CardPile::Start() {
  // Girl g pairs with boy g + 9, wrapping round after 18.
  for (int g = 1; g <= 9; ++g) InitCardNumber(g, g + 9);
  // Girl 10 gets boy 1 and girl 18 boy 9, so each boy is used once.
  for (int g = 10; g <= 18; ++g) InitCardNumber(g, g - 9);
  ListExtension::Shuffle(pile);
}

void CardPile::InitCardNumber(int girlNum, int boyNum) { pile.push_back(Card{girlNum, boyNum}); }

std::size_t CardPile::SelectedIndex() const {
  // Catches -1 before the first draw, and an index left past the end: discarding card 17 of 18
  // leaves 17 cards.
  if (selectedCardNum < 0 || static_cast<std::size_t>(selectedCardNum) >= pile.size()) {
    throw std::out_of_range("CardPile: selectedCardNum " + std::to_string(selectedCardNum) +
                            " is outside the pile of " + std::to_string(pile.size()) + " cards");
  }
  return static_cast<std::size_t>(selectedCardNum);
}

int CardPile::Answer() const {
  const Card& card = pile[SelectedIndex()];
  return gender == Gender::Boy ? card.boyNum : card.girlNum;
}

void CardPile::Drow() {
  Runtime& runtime = GetGameObject().GetRuntime();
  // Comes before the empty check so that the last portrait also goes once the pile has run out.
  if (GameObject* previous = selectedCard.Get()) runtime.Destroy(*previous);
  if (pile.empty()) return;

  GameObject& portrait = runtime.Instantiate(gender == Gender::Girl ? "Girl" : "Boy");
  selectedCard = portrait;
  // Every draw picks among the whole pile: the shuffle does not change the odds.
  selectedCardNum = Random::Range(static_cast<int>(pile.size()));
  const Card& card = pile[static_cast<std::size_t>(selectedCardNum)];
  portrait.SendMessage("ShowCardPerson", gender == Gender::Girl ? card.girlNum : card.boyNum);
}

void CardPile::Discard() {
  // SelectedIndex throws before anything is erased or the gender flips. Later cards move down one
  // place, so draw again before the next Answer.
  pile.erase(pile.begin() + static_cast<std::ptrdiff_t>(SelectedIndex()));
  gender = gender == Gender::Girl ? Gender::Boy : Gender::Girl;
}

}  // namespace tov
