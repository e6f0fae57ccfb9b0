#include "src/game/girl_manager.h"

#include <stdexcept>
#include <string>

namespace tov {

namespace {

// Card n uses row n - 1: eye, hair, mouth, nose, charm.
constexpr std::array<PortraitManager::CardProperty, PortraitManager::cCardCount> cCardPropertyGirl{{
    {1, 0, 0, 2, 2},
    {0, 0, 2, 1, 1},
    {2, 1, 1, 0, 1},
    {1, 1, 0, 0, 2},
    {2, 0, 2, 1, 0},
    {0, 2, 1, 2, 1},
    {0, 2, 0, 0, 0},
    {1, 0, 1, 1, 0},
    {0, 1, 2, 0, 2},
    {0, 0, 1, 2, 0},
    {1, 0, 2, 0, 0},
    {2, 0, 1, 1, 0},
    {0, 1, 2, 0, 0},
    {2, 1, 0, 1, 0},
    {0, 2, 2, 2, 0},
    {1, 2, 0, 0, 0},
    {0, 1, 1, 1, 0},
    {1, 2, 1, 0, 0},
}};

}  // namespace

const PortraitManager::CardProperty& GirlManager::GetCardPropertyGirl(int cardIdx) {
  if (cardIdx < 1 || cardIdx > cCardCount) {
    throw std::out_of_range("GirlManager: no girl card " + std::to_string(cardIdx) + " (1 to 18)");
  }
  return cCardPropertyGirl[static_cast<std::size_t>(cardIdx - 1)];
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
