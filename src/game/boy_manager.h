// The boy's portrait: parts eye, eyeBrow, ear, nose, charm set from the boy card table.
#pragma once

#include "src/game/portrait_manager.h"

namespace tov {

class BoyManager : public PortraitManager {
 public:
  // Shows boy `idx` (1..18); std::out_of_range for another number, changing nothing.
  void ShowCardPerson(int idx);

  template <class M>
  static void messages(M& m) {
    m("ShowCardPerson", &BoyManager::ShowCardPerson);
    m("ShowAtRandom", &BoyManager::ShowAtRandom);
  }

 private:
  static const CardProperty& GetCardPropertyBoy(int cardIdx);
};

}  // namespace tov
