// The sound manager. For now it is only its creation hook, which (as the finished manager
// will) replaces the singleton registration, so Instance() finds it by search; clips,
// channels, volumes and fades arrive with the audio sources.
#pragma once

#include "src/core/singleton_behaviour.h"

namespace tov {

class SoundManager : public SingletonBehaviour<SoundManager> {
 public:
  void Awake() override {}

  template <class V>
  void fields(V&) {}
};

}  // namespace tov
