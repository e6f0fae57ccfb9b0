/*
 * Looks up a girl's row of part variants in the card table and passes it to the shared portrait
 * code. It also runs the ghost marker's blinking as routines, whose handles are kept so that
 * disabling the component can stop them.
 */
#include "src/game/girl_manager.h"

#include <stdexcept>
#include <string>

#include "engine/scene/game_object.h"
#include "src/game/card_tables.h"

namespace tov {

const PortraitManager::CardProperty& GirlManager::GetCardPropertyGirl(int cardIdx) {
  if (cardIdx < 1 || cardIdx > cCardCount) {
    throw std::out_of_range("GirlManager: no girl card " + std::to_string(cardIdx) + " (1 to 18)");
  }
  // Card numbers start at 1 and the table at 0, so card 18 reads row 17.
  return CardTables::cGirl[static_cast<std::size_t>(cardIdx - 1)];
}

void GirlManager::ShowCardPerson(int idx) { ShowRow(GetCardPropertyGirl(idx)); }

void GirlManager::MarkUp() {
  if (isGhost) markUps_.push_back(StartRoutine(*this, MarkUpProcess()));
}

void GirlManager::OnDisable() {
  for (RoutineHandle handle : markUps_) StopRoutine(handle);
  markUps_.clear();
}

Routine GirlManager::MarkUpProcess() {
  for (;;) {
    co_await WaitForSeconds{cMarkUpIntervalSeconds};
    GameObject& marker = GetGameObject().Child(0);
    marker.SetActive(!marker.ActiveInHierarchy());
  }
}

}  // namespace tov
