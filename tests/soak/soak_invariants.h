// What must hold after every frame of the game, whatever the player does: no hook let an
// exception out, one persistent "Instance" with its five components and its sound channels,
// no temporary render target kept past a drawn frame, no more than cNumChannel sound effects
// busy, the round's state one of its values, the pile never growing within a scene, and the
// game over once the pile is empty.
//
// It reads and then clears the debug log every frame (capture on), so the lines it judges
// are the frame's own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/scene/ref.h"
#include "src/game/card_pile.h"
#include "src/game/main_game_manager.h"

namespace tov {

class Runtime;

namespace soak {

// The state's name, or its number when it is none of the values.
std::string StateName(MainGameManager::State state);

class SoakInvariants {
 public:
  // Checks the world as `runtime`'s last frame left it (`drawn`: that frame was rendered);
  // what broke, in words, or nothing.
  std::optional<std::string> Check(Runtime& runtime, bool drawn);

  // The most sound-effect channels seen busy at once.
  int PeakBusyChannels() const { return peakBusyChannels_; }

 private:
  static std::optional<std::string> CheckHookFailures();
  static std::optional<std::string> CheckPersistentObject(Runtime& runtime);
  static std::optional<std::string> CheckRenderTargets(Runtime& runtime, bool drawn);
  std::optional<std::string> CheckSoundChannels();
  std::optional<std::string> CheckRound(Runtime& runtime);

  int peakBusyChannels_ = 0;
  // The round and pile of the scene, as the last frame left them.
  Ref<MainGameManager> round_;
  Ref<CardPile> pile_;
  bool roundDealt_ = false;  // the round has seen a frame, so the pile holds its deck
  std::size_t pileSize_ = 0;
  bool pileWasEmpty_ = false;
  bool gameEnded_ = false;
};

}  // namespace soak
}  // namespace tov
