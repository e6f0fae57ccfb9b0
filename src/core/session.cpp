/*
 * Sets up the session's object, then steers the frame rate: Awake keeps the AccelerationState it
 * adds, and Update reads it on every call, so Awake must run first.
 */
#include "src/core/session.h"

#include "src/motion/acceleration_state.h"
#include "src/sound/sound_manager.h"
#include "src/ui/reset_language.h"
#include "src/ui/scene_loader.h"

namespace tov {

void Session::Initialize() { Runtime::Current().CreateObject("Instance").AddComponent<Session>(); }

void Session::Awake() {
  GameObject& self = GetGameObject();
  self.MarkPersistent();
  self.AddComponent<SceneLoader>();
  self.AddComponent<SoundManager>();
  self.AddComponent<ResetLanguage>();
  accelerationState = &self.AddComponent<AccelerationState>();
  language = GetSystemLanguage();
}

tov::Language Session::GetSystemLanguage() const {
  switch (Runtime::Current().GetSystemLanguage()) {
    case SystemLanguage::English: return tov::Language::En;
    case SystemLanguage::Japanese: return tov::Language::Ja;
    default: return tov::Language::Others;
  }
}

void Session::Update() {
  // A reading of exactly 20 seconds still gives 60; above that the target drops to 30, and a lower
  // reading restores 60.
  Time().SetTargetFrameRate(accelerationState->StaidlyTime() > cIdleSeconds ? cIdleFrameRate : cActiveFrameRate);
}

}  // namespace tov
