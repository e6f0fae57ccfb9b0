/*
 * Decides the language once in Awake and picks the target frame rate in every Update from how long
 * the phone has lain still.
 */
#include "src/session/session.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "src/motion/acceleration_state.h"

namespace tov {

void Session::Awake() {
  GetGameObject().MarkPersistent();
  language = GetSystemLanguage();
}

void Session::FollowStillnessOf(AccelerationState& state) { accelerationState = &state; }

tov::Language Session::GetSystemLanguage() const {
  switch (Runtime::Current().GetSystemLanguage()) {
    case SystemLanguage::English:
      return tov::Language::En;
    case SystemLanguage::Japanese:
      return tov::Language::Ja;
    default:
      return tov::Language::Others;
  }
}

// FollowStillnessOf must have run before the first Update, which reads that state. At exactly 20
// seconds the rate is still 60; beyond that it is 30.
void Session::Update() {
  Time().SetTargetFrameRate(accelerationState->StaidlyTime() > cIdleSeconds ? cIdleFrameRate : cActiveFrameRate);
}

}  // namespace tov
