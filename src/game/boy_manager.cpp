/*
 * Looks up a boy's row in the card table and passes it to the base class to show.
 */
#include "src/game/boy_manager.h"

#include <stdexcept>
#include <string>

#include "src/game/card_tables.h"

namespace tov {

const PortraitManager::CardProperty& BoyManager::GetCardPropertyBoy(int cardIdx) {
  // Checked before indexing: card 1 reads row 0 and card 18 row 17.
  if (cardIdx < 1 || cardIdx > cCardCount) {
    throw std::out_of_range("BoyManager: no boy card " + std::to_string(cardIdx) + " (1 to 18)");
  }
  return CardTables::cBoy[static_cast<std::size_t>(cardIdx - 1)];
}

void BoyManager::ShowCardPerson(int idx) { ShowRow(GetCardPropertyBoy(idx)); }

}  // namespace tov
