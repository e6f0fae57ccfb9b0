// The session: the component of the persistent "Instance" object (made once per run by the
// game's start-up call, src/game.cpp) that decides the language and lowers the frame rate
// while the phone lies still.
#pragma once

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

  // Marks the object persistent and decides the language. Does not register in the
  // singleton slot: Instance() finds the session by search.
  void Awake() override;
  void Update() override;

  // The stillness that lowers the frame rate; set once, when the persistent object is made.
  void FollowStillnessOf(AccelerationState& state);

 private:
  tov::Language GetSystemLanguage() const;

  tov::Language language = tov::Language::Ja;
  Ref<AccelerationState> accelerationState;
};

}  // namespace tov
