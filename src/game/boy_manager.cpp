#include "src/game/boy_manager.h"

#include <stdexcept>
#include <string>

namespace tov {

namespace {

// Card n uses row n - 1: eye, eyeBrow, ear, nose, charm.
constexpr std::array<PortraitManager::CardProperty, PortraitManager::cCardCount> cCardPropertyBoy{{
    {1, 0, 0, 1, 1},
    {1, 1, 1, 2, 0},
    {0, 2, 2, 0, 2},
    {0, 2, 0, 2, 1},
    {0, 0, 1, 0, 1},
    {0, 1, 2, 1, 2},
    {0, 0, 0, 1, 2},
    {2, 2, 2, 0, 0},
    {2, 1, 1, 2, 0},
    {0, 0, 0, 1, 0},
    {0, 1, 1, 1, 0},
    {0, 2, 2, 0, 0},
    {1, 2, 0, 2, 0},
    {1, 0, 1, 0, 0},
    {1, 1, 2, 1, 0},
    {2, 1, 0, 0, 0},
    {2, 2, 1, 1, 0},
    {2, 0, 2, 2, 0},
}};

}  // namespace

const PortraitManager::CardProperty& BoyManager::GetCardPropertyBoy(int cardIdx) {
  if (cardIdx < 1 || cardIdx > cCardCount) {
    throw std::out_of_range("BoyManager: no boy card " + std::to_string(cardIdx) + " (1 to 18)");
  }
  return cCardPropertyBoy[static_cast<std::size_t>(cardIdx - 1)];
}

void BoyManager::ShowCardPerson(int idx) { ShowRow(GetCardPropertyBoy(idx)); }

}  // namespace tov
