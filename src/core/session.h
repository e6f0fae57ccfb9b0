// The session: the persistent "Instance" object made once per run, which carries the
// shared components, decides the language and lowers the frame rate while the phone lies
// still.
#pragma once

#include "engine/platform/system_language.h"
#include "src/core/language.h"
#include "src/core/singleton_behaviour.h"

namespace tov {

class AccelerationState;

class Session : public SingletonBehaviour<Session> {
 public:
  static constexpr float cIdleSeconds = 20.0f;
  static constexpr int cIdleFrameRate = 30;
  static constexpr int cActiveFrameRate = 60;

  // The language of all texts; never changes during the run.
  tov::Language Language() const { return language; }

  template <class V>
  void fields(V& v) {
    v("language", language);
    v("accelerationState", accelerationState);
  }

  // Marks the object persistent and adds, in order, SceneLoader, SoundManager,
  // ResetLanguage and AccelerationState, then decides the language. Does not register in
  // the singleton slot: Instance() finds the session by search.
  void Awake() override;
  void Update() override;

 private:
  friend void RegisterGame(Runtime& runtime);
  // The once-per-run start-up call: makes "Instance" with its Session.
  static void Initialize();
  tov::Language GetSystemLanguage() const;

  tov::Language language = tov::Language::Ja;
  Ref<AccelerationState> accelerationState;
};

}  // namespace tov
