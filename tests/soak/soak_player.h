// A headless player of whole sessions on the real scenes and the game's own assets, playing
// as people do: from the title (a tap on "0_START") through a game, with the phone's readings
// of every kind (still, tilted, gentle and hard shakes, face down, thrown about) and taps
// through the layout on whatever buttons are on screen, with detours (the menu opened and
// closed, restarts, back to the title, the rules, card-sheet and privacy links), until the
// game ends or the player goes back to the title. It mostly plays right, with random noise,
// so most sessions end their game.
//
// After every frame SoakInvariants checks the world. A broken check, or a session that never
// ends, throws SoakFailure naming the seed, the session and the frame: one seed replays the
// whole run exactly (the player's draws and the game's), so playing that many sessions with
// that seed again meets the fault at that frame.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/hosts/headless_platform.h"
#include "src/game/main_game_manager.h"
#include "tests/soak/soak_invariants.h"

namespace tov {

class Runtime;

namespace soak {

struct SoakOptions {
  std::filesystem::path assets;  // the game's asset folder
  std::filesystem::path site;    // the installed copies of the linked pages
  std::uint32_t seed = 1;        // the player's draws and the game's; odd seeds play in Japanese
  // Draw one frame in this many through a headless GL context; 0 draws none (and needs no GL).
  int drawEvery = 0;
  glm::ivec2 screen{54, 96};  // pixels; drawing is what a tiny screen makes cheap
};

// What the sessions so far have done.
struct SoakTally {
  int sessions = 0;
  std::int64_t frames = 0;
  std::int64_t drawnFrames = 0;
  int gamesEnded = 0;   // sessions that ended in GameEnd
  int backToTitle = 0;  // sessions that ended with the player going back to the title
  int restarts = 0;     // main-game scenes loaded afresh within a session (the menu's restart, double taps)
  int limits = 0;       // distortions shaken clear before the check
  int idleSpells = 0;   // the phone left still long enough for the idle frame rate
  // How often the round entered each state, by State's value.
  std::array<int, EnumNames<MainGameManager::State>::cNames.size()> stateEntries{};
};

class SoakFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SoakPlayer {
 public:
  // A session still going after this many frames has wedged (a whole game takes a few
  // thousand).
  static constexpr std::int64_t cSessionFrameLimit = 200000;

  // Boots the game at the title. Throws SoakFailure when drawing was asked for and no GL
  // context can be had.
  explicit SoakPlayer(const SoakOptions& options);
  ~SoakPlayer();
  SoakPlayer(const SoakPlayer&) = delete;
  SoakPlayer& operator=(const SoakPlayer&) = delete;

  // Plays one session, checking after every frame; throws SoakFailure.
  void PlaySession();

  const SoakTally& Tally() const { return tally_; }
  // The most sound-effect channels busy at once so far.
  int PeakBusyChannels() const { return invariants_.PeakBusyChannels(); }
  // Addresses opened by the links so far.
  std::size_t LinksOpened() const;
  // The game's runtime (tests break it on purpose between sessions).
  Runtime& GetRuntime() { return *runtime_; }

 private:
  using State = MainGameManager::State;
  enum class Motion { Still, Tilted, Gentle, Hard, FaceDown, Thrown };
  enum class Phase { ToTitle, AtTitle, InGame };
  enum class MenuPlan { None, Close, RulesThenClose, Restart, Title };

  void RunCheckedFrame();
  [[noreturn]] void Fail(const std::string& what) const;

  // This frame's reading and taps.
  void Act();
  void PlayTitle();
  void PlayMenu();
  void PlayRound(MainGameManager& round);
  void PlayShake();
  void PlanCard();
  void Notice(MainGameManager* round);

  void Hold(Motion motion);
  glm::vec3 Reading(Motion motion);
  glm::vec3 NewTilt();
  Motion AnyMotion();
  // Taps the centre of the button at `path` if the last layout showed it; false if not.
  bool Tap(std::string_view path);
  void TapAnything();
  bool Shown(std::string_view path) const;

  bool Chance(double p);
  int Between(int low, int high);  // inclusive
  float Uniform(float low, float high);

  SoakOptions options_;
  HeadlessPlatform platform_;
  std::unique_ptr<Runtime> runtime_;
  SoakInvariants invariants_;
  std::mt19937 random_;
  SoakTally tally_;

  // The session.
  Phase phase_ = Phase::AtTitle;
  std::int64_t sessionFrames_ = 0;
  bool sessionOver_ = false;
  // The player.
  int tapBusy_ = 0;  // frames until a queued tap has been pressed and released
  int wait_ = 0;     // frames of reaction time before the next deliberate act
  Motion noise_ = Motion::Still;
  int noiseFrames_ = 0;
  Motion motion_ = Motion::Still;
  glm::vec3 tilt_{0.0f, 0.0f, -1.0f};
  MenuPlan menuPlan_ = MenuPlan::None;
  // The card on screen and what the player means to do with it.
  Ref<GameObject> card_;
  Ref<MainGameManager> round_;
  int roundsInGame_ = 0;  // rounds dealt since the player left the title
  State lastState_ = State::NotSet;
  bool wasOnLimit_ = false;
  Motion shake_ = Motion::Gentle;
  int shakeFrames_ = 0;
  int tiltFrames_ = 0;
  int idleFrames_ = 0;
  bool idleCounted_ = false;
  int faceDownFrames_ = 0;
  bool guessRight_ = true;
};

}  // namespace soak
}  // namespace tov
