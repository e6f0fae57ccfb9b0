// The girl's portrait: parts eye, hair, mouth, nose, charm set from the girl card table,
// and a ghost marker that blinks on request.
#pragma once

#include <vector>

#include "engine/routine/routine.h"
#include "src/game/portrait_manager.h"

namespace tov {

class GirlManager : public PortraitManager {
 public:
  static constexpr float cMarkUpIntervalSeconds = 0.4f;

  // Set by SetGhost; only a ghost's marker blinks.
  bool isGhost = false;

  // Shows girl `idx` (1..18); std::out_of_range for another number, changing nothing.
  void ShowCardPerson(int idx);
  void SetGhost() { isGhost = true; }
  // On a ghost, starts one more endless toggle of the root's child 0 (the marker) every
  // 0.4 s; otherwise nothing.
  void MarkUp();

  // Hiding the portrait ends its marker toggles.
  void OnDisable() override;

  template <class V>
  void fields(V& v) {
    PortraitManager::fields(v);
    v("isGhost", isGhost);
  }
  template <class M>
  static void messages(M& m) {
    m("ShowCardPerson", &GirlManager::ShowCardPerson);
    m("ShowAtRandom", &GirlManager::ShowAtRandom);
  }

 private:
  static const CardProperty& GetCardPropertyGirl(int cardIdx);
  Routine MarkUpProcess();

  std::vector<RoutineHandle> markUps_;
};

}  // namespace tov
