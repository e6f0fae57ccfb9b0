/*
 * Plays the game with a seeded random hand. For each frame, Act picks an accelerometer reading and
 * perhaps a tap, RunCheckedFrame runs the frame and checks it, and Notice reads what changed and
 * plans the next moves as frame counters that Act uses up. A session lasts until Notice sees the
 * game end or the title come back; a broken check leaves as a SoakFailure with the command that
 * replays it. The player's draws come from one generator in a fixed order, so adding, removing or
 * moving a draw changes what a seed replays.
 */
#include "tests/soak/soak_player.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "src/game.h"
#include "src/game/card_pile.h"
#include "src/game/mind_image_filter.h"
#include "src/session/session.h"

namespace tov::soak {
namespace {

// These paths are compared with the scene's object paths letter for letter, so they must keep the
// spelling used there.
constexpr std::string_view cStart = "Canvas/Buttons/0_START";
constexpr std::string_view cLinks[] = {"Canvas/Buttons/1_RULE", "Canvas/Buttons/2_PRINT",
                                       "Canvas/Buttons/3_PRIVACY_PROICY"};
constexpr std::string_view cMenuButton = "Canvas/MenuButton";
constexpr std::string_view cMenu = "Canvas/Menu";
constexpr std::string_view cWhite = "Canvas/White";
constexpr std::string_view cCheck = "Canvas/Check";

}  // namespace

SoakPlayer::SoakPlayer(const SoakOptions& options) : options_(options), random_(options.seed) {
  // The invariants read the log's lines back every frame.
  Log::SetCapture(true);
  Log::Clear();
  // Odd seeds play in Japanese and even ones in English, so one run covers only one language.
  platform_.SetSystemLanguage(options.seed % 2 ? SystemLanguage::Japanese : SystemLanguage::English);
  platform_.SetScreenSize(options.screen);
  platform_.OwnSite().SetRoot(options.site);
  // Graphics are enabled before the runtime is made on this platform. With drawEvery at 0 no GL
  // context is needed at all.
  if (options.drawEvery > 0 && !platform_.EnableGraphics()) {
    throw SoakFailure("soak: drawing needs a GL context through EGL, and there is none: " +
                      (Log::Lines().empty() ? std::string() : Log::Lines().back()));
  }
  // The game draws from its own generator; it is seeded before the scene boots, so its draws are
  // replayed too.
  Random::Seed(options.seed);
  runtime_ = std::make_unique<Runtime>(platform_, options.assets);
  if (options.drawEvery > 0 && !runtime_->GetRenderer()) {
    throw SoakFailure("soak: the renderer could not be made: " +
                      (Log::Lines().empty() ? std::string() : Log::Lines().back()));
  }
  RegisterGame(*runtime_);
  runtime_->Boot("Title");
}

// Defined here, where Runtime is a complete type, as the unique_ptr needs to delete it.
SoakPlayer::~SoakPlayer() = default;

std::size_t SoakPlayer::LinksOpened() const { return runtime_->GetOpenedUrlCount(); }

void SoakPlayer::PlaySession() {
  sessionFrames_ = 0;
  sessionOver_ = false;
  // The last session may have stopped at the title or at the end of a game. In the second case the
  // player first has to go back to the title through the menu.
  phase_ = runtime_->GetSceneName() == "Title" ? Phase::AtTitle : Phase::ToTitle;
  wait_ = Between(1, 40);
  while (!sessionOver_) {
    // Turns a game that no longer gets anywhere into a failure instead of an endless loop.
    if (sessionFrames_ >= cSessionFrameLimit)
      Fail("the session has not ended after " + std::to_string(sessionFrames_) + " frames");
    Act();
    RunCheckedFrame();
    // Looked up again after the frame, since the frame may have loaded another scene and replaced
    // the round.
    MainGameManager* round =
        runtime_->GetSceneName() == "MainGame" ? runtime_->FindObjectOfType<MainGameManager>() : nullptr;
    Notice(round);
  }
  ++tally_.sessions;
}

void SoakPlayer::RunCheckedFrame() {
  // With K = 100 the frames drawn are those with 0, 100, 200 and so on before them. Testing for 0
  // first keeps the modulo from dividing by zero.
  const bool draw = options_.drawEvery > 0 && tally_.frames % options_.drawEvery == 0;
  runtime_->SetDrawing(draw);
  runtime_->RunFrame();
  // Counted before the check, so a failure names the frame just run, starting from 1.
  ++tally_.frames;
  ++sessionFrames_;
  tally_.drawnFrames += draw;
  if (std::optional<std::string> broken = invariants_.Check(*runtime_, draw)) Fail(*broken);
}

void SoakPlayer::Fail(const std::string& what) const {
  std::string where = "scene " + runtime_->GetSceneName();
  if (const MainGameManager* round = runtime_->FindObjectOfType<MainGameManager>())
    where += ", round in " + StateName(round->state);
  // tally_.sessions counts finished sessions, so the running one is one more.
  const int session = tally_.sessions + 1;
  throw SoakFailure("soak failed: seed " + std::to_string(options_.seed) + ", session " + std::to_string(session) +
                    ", frame " + std::to_string(tally_.frames) + " (frame " + std::to_string(sessionFrames_) +
                    " of the session), " + where + ": " + what + "\n  replay: tovenra_soak --seed " +
                    std::to_string(options_.seed) + " --sessions " + std::to_string(session) + " --draw-every " +
                    std::to_string(options_.drawEvery));
}

// ---- what the player sees ----

void SoakPlayer::Notice(MainGameManager* round) {
  const std::string& scene = runtime_->GetSceneName();
  // The phase follows the scene that is really loaded, not the taps, so a stray or lost tap cannot
  // put it out of step.
  if (phase_ == Phase::ToTitle && scene == "Title") {
    phase_ = Phase::AtTitle;
    wait_ = Between(1, 40);
  } else if (phase_ == Phase::AtTitle && scene == "MainGame") {
    phase_ = Phase::InGame;
    roundsInGame_ = 0;
  } else if (phase_ == Phase::InGame && scene == "Title") {
    ++tally_.backToTitle;
    sessionOver_ = true;
  }
  // Once the panel is gone its plan is void, and the next opening draws a new one.
  if (!Shown(cMenu)) menuPlan_ = MenuPlan::None;
  if (runtime_->GetClock().TargetFrameRate() == Session::cIdleFrameRate && idleFrames_ > 0 && !idleCounted_) {
    ++tally_.idleSpells;
    idleCounted_ = true;
  }
  if (!round) return;

  if (round != round_.Get()) {
    // The first round after the title finds 0 and is no restart; each later one in the same game
    // counts.
    if (phase_ == Phase::InGame && roundsInGame_++ > 0) ++tally_.restarts;
    round_ = round;
    // With these two reset, the new round's first dealt state counts as entered and its first card
    // gets a plan.
    lastState_ = State::NotSet;
    card_ = nullptr;
  }
  if (round->state != lastState_) {
    lastState_ = round->state;
    ++tally_.stateEntries[static_cast<std::size_t>(lastState_)];
    // A reaction time: the player keeps the old motion for a few frames after the state changes.
    wait_ = Between(2, 16);
    if (lastState_ == State::FaceDown) faceDownFrames_ = Between(0, 40);
    // Most shake hard at once; some start too gently for the recovery.
    if (lastState_ == State::Failure) shakeFrames_ = Chance(0.3) ? Between(5, 60) : 0;
    if (lastState_ == State::GameEnd && phase_ == Phase::InGame) {
      ++tally_.gamesEnded;
      sessionOver_ = true;
    }
  }
  if (CardPile* pile = round->cardPile.Get(); pile && pile->selectedCard.Get() != card_.Get()) {
    card_ = pile->selectedCard;
    PlanCard();
  }
  const MindImageFilter* filter = round->mindImageFilter.Get();
  const bool onLimit = round->state == State::Shake && filter && filter->IsOnLimit();
  // Adds one only in the frame where the limit is reached, not in each frame it lasts.
  tally_.limits += onLimit && !wasOnLimit_;
  wasOnLimit_ = onLimit;
}

// What the player means to do with a new card.
void SoakPlayer::PlanCard() {
  // Failed cards stay in the pile, so with 80 % right guesses 18 cards take about 18 / 0.8 = 22.5
  // answers.
  guessRight_ = Chance(0.8);
  tiltFrames_ = Chance(0.2) ? Between(5, 60) : 0;
  idleFrames_ = Chance(0.003) ? Between(1300, 1500) : 0;  // past the idle frame rate's 20 seconds
  idleCounted_ = false;
  // About 3 % of cards are shaken clear, 24 % (a quarter of the other 97 %) are not shaken at all,
  // and 73 % are shaken for 5 to 90 frames.
  if (Chance(0.03)) {  // shaken on until the distortion is clear
    shake_ = Motion::Hard;
    shakeFrames_ = Between(360, 500);
  } else if (Chance(0.25)) {
    shakeFrames_ = 0;
  } else {
    shake_ = Chance(0.5) ? Motion::Gentle : Motion::Hard;
    shakeFrames_ = Between(5, 90);
  }
}

// ---- what the player does ----

void SoakPlayer::Act() {
  // Tap sets this to 2. It falls to 1 in the next Act and to 0 in the one after, which is the
  // first that may tap again.
  if (tapBusy_ > 0) --tapBusy_;
  // A burst of noise overrides only the reading. wait_, motion_ and the plans stand still, so play
  // resumes where it was.
  if (noiseFrames_ > 0) {
    --noiseFrames_;
    platform_.SetAcceleration(Reading(noise_));
    if (tapBusy_ == 0 && Chance(1.0 / 200)) TapAnything();
    return;
  }
  if (Chance(1.0 / 300)) {
    noise_ = AnyMotion();
    if (noise_ == Motion::Tilted) tilt_ = NewTilt();
    // The burst starts with the next frame; this one still goes as planned.
    noiseFrames_ = Between(1, 30);
  }
  if (tapBusy_ == 0 && Chance(1.0 / 2000)) TapAnything();
  if (wait_ > 0 || tapBusy_ > 0) {
    wait_ -= wait_ > 0;
    Hold(motion_);
    return;
  }
  // The menu comes first, because its panel can be open over a running round.
  if (Shown(cMenu)) {
    PlayMenu();
  } else if (runtime_->GetSceneName() == "Title") {
    PlayTitle();
  } else if (MainGameManager* round = runtime_->FindObjectOfType<MainGameManager>()) {
    PlayRound(*round);
  } else {
    Hold(Motion::Still);
  }
}

void SoakPlayer::PlayTitle() {
  Hold(Motion::Still);
  if (Chance(0.1)) {
    Tap(cLinks[Between(0, 2)]);
    wait_ = Between(5, 40);
  } else {
    Tap(cStart);
    wait_ = Between(25, 90);  // the loader's half second, or now and then an impatient second tap
  }
}

void SoakPlayer::PlayMenu() {
  Hold(Motion::Still);
  // The first call only decides and then waits, as a person reading the panel would; a later call
  // taps.
  if (menuPlan_ == MenuPlan::None) {
    const MainGameManager* round = runtime_->FindObjectOfType<MainGameManager>();
    if (phase_ == Phase::ToTitle || (round && round->state == State::GameEnd)) {
      menuPlan_ = MenuPlan::Title;
    } else {
      const int pick = Between(1, 100);
      // Of 100 picks, 76 close the panel and 8 each go to the rules, a restart and the title; a
      // pick of 80 reads the rules.
      menuPlan_ = pick <= 76   ? MenuPlan::Close
                  : pick <= 84 ? MenuPlan::RulesThenClose
                  : pick <= 92 ? MenuPlan::Restart
                               : MenuPlan::Title;
    }
    wait_ = Between(3, 30);
    return;
  }
  switch (menuPlan_) {
    case MenuPlan::Close:
      Tap("Canvas/Menu/Panel/Close");
      break;
    case MenuPlan::RulesThenClose:
      Tap("Canvas/Menu/Panel/Rule");
      // Turns the plan into closing, so the next call shuts the panel. It also gives the short
      // wait below.
      menuPlan_ = MenuPlan::Close;
      break;
    case MenuPlan::Restart:
      Tap("Canvas/Menu/Panel/ReStart");
      break;
    case MenuPlan::Title:
      Tap("Canvas/Menu/Panel/Title");
      break;
    case MenuPlan::None:
      break;
  }
  // After a restart or the title the panel stays until the load; now and then a second tap.
  wait_ = menuPlan_ == MenuPlan::Restart || menuPlan_ == MenuPlan::Title ? Between(25, 90) : Between(3, 30);
}

void SoakPlayer::PlayRound(MainGameManager& round) {
  // The chance is drawn only when the tests before it pass, so no draw is used up on the way to
  // the title or at the game's end.
  if (phase_ == Phase::ToTitle || (phase_ == Phase::InGame && round.state != State::GameEnd && Chance(1.0 / 3000))) {
    Hold(Motion::Still);
    Tap(cMenuButton);
    wait_ = Between(3, 20);
    return;
  }
  switch (round.state) {
    case State::Shake:
      PlayShake();
      break;
    case State::Check:
      Hold(Motion::Still);
      Tap(guessRight_ ? "Canvas/Success" : "Canvas/Failure");
      wait_ = Between(2, 20);
      break;
    case State::Success:
      Hold(Motion::FaceDown);
      break;
    case State::FaceDown:
      // Some lift the phone again before the white has come.
      faceDownFrames_ -= faceDownFrames_ > 0;
      // A count of 0 lifts the phone at once, which tries the turn back before the fade is done.
      Hold(faceDownFrames_ > 0 ? Motion::FaceDown : Motion::Still);
      break;
    case State::Failure:
      if (Shown(cWhite)) {
        Hold(Motion::Still);
      } else if (shakeFrames_ > 0) {
        --shakeFrames_;
        // Gentle stays at or below 2.6 g, short of the more than 3 g a recovery needs, so the
        // failure lasts until Hard takes over.
        Hold(Motion::Gentle);
      } else {
        Hold(Motion::Hard);
      }
      break;
    case State::GameEnd:
    case State::NotSet:
      Hold(Motion::Still);
      break;
  }
}

// The plans for a card run in this order: shake, tilt, idle, check. Each branch counts its frames
// down to 0 before the next gets its turn.
void SoakPlayer::PlayShake() {
  if (Shown(cWhite)) {  // a fade: the next card comes
    Hold(Motion::Still);
  } else if (shakeFrames_ > 0) {
    --shakeFrames_;
    Hold(shake_);
  } else if (tiltFrames_ > 0) {  // looking at it in the hand
    --tiltFrames_;
    Hold(Motion::Tilted);
  } else if (idleFrames_ > 0 && Shown(cCheck)) {  // put down while the players talk
    --idleFrames_;
    Hold(Motion::Still);
  } else {
    Hold(Motion::Still);
    // The wait starts only if the tap was queued; until the button is on screen this is tried
    // again in each acting frame.
    if (Tap(cCheck)) wait_ = Between(2, 15);
  }
}

// ---- hands ----

void SoakPlayer::Hold(Motion motion) {
  // A tilt is drawn only on entering Tilted. A new one in each frame would read as movement, not
  // as a phone held still.
  if (motion == Motion::Tilted && motion_ != Motion::Tilted) tilt_ = NewTilt();
  motion_ = motion;
  platform_.SetAcceleration(Reading(motion));
}

glm::vec3 SoakPlayer::Reading(Motion motion) {
  auto jitter = [this] { return Uniform(-0.03f, 0.03f); };
  auto direction = [this] {
    // Starts at zero so the loop runs at least once. Vectors shorter than 0.1 are drawn again,
    // because normalizing one near zero is not reliable.
    glm::vec3 d(0.0f);
    while (glm::length(d) < 0.1f) d = {Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f)};
    return glm::normalize(d);
  };
  switch (motion) {
    case Motion::Still:  // sensor noise, within the stillness band
      return {jitter(), jitter(), Uniform(-1.01f, -0.99f)};
    case Motion::Tilted:
      return tilt_ + glm::vec3(jitter(), jitter(), 0.0f) * 0.3f;
    case Motion::Gentle:
      return direction() * Uniform(1.2f, 2.6f);
    case Motion::Hard:
      return direction() * Uniform(3.2f, 6.0f);
    case Motion::FaceDown:
      return {jitter(), jitter(), Uniform(0.99f, 1.01f)};
    case Motion::Thrown:  // anything, free fall included
      if (Chance(0.1)) return glm::vec3(0.0f);
      return {Uniform(-8.0f, 8.0f), Uniform(-8.0f, 8.0f), Uniform(-8.0f, 8.0f)};
  }
  return {0.0f, 0.0f, -1.0f};
}

// Held in the hand: still, but not lying flat (z between -0.93 and -0.5).
glm::vec3 SoakPlayer::NewTilt() {
  const float z = Uniform(-0.93f, -0.5f);
  const float angle = Uniform(0.0f, 6.2831855f);
  // Gives the reading a length of 1 g: z = -0.6 leaves 0.8 for the sideways part.
  const float side = std::sqrt(1.0f - z * z);
  return {side * std::cos(angle), side * std::sin(angle), z};
}

// The range has to cover the Motion values exactly; it must grow when one is added.
SoakPlayer::Motion SoakPlayer::AnyMotion() { return static_cast<Motion>(Between(0, 5)); }

bool SoakPlayer::Tap(std::string_view path) {
  // False means either that the last tap is still in progress or that the button is not on screen.
  if (tapBusy_ > 0) return false;
  for (const UiSystem::PlacedButton& placed : runtime_->GetUi().Buttons()) {
    if (placed.button && placed.button->GetGameObject().Path() == path) {
      platform_.QueueTap((placed.min + placed.max) * 0.5f);
      tapBusy_ = 2;  // pressed next frame, released in the one after
      return true;
    }
  }
  return false;
}

// Does not test tapBusy_ itself; the callers do so first.
void SoakPlayer::TapAnything() {
  const auto& buttons = runtime_->GetUi().Buttons();
  if (!buttons.empty() && Chance(0.7)) {
    const UiSystem::PlacedButton& placed =
        buttons[static_cast<std::size_t>(Between(0, static_cast<int>(buttons.size()) - 1))];
    platform_.QueueTap((placed.min + placed.max) * 0.5f);
  } else {
    const glm::vec2 screen(options_.screen);
    platform_.QueueTap({Uniform(0.0f, screen.x), Uniform(0.0f, screen.y)});
  }
  tapBusy_ = 2;
}

// Callers count on Find returning null for a hidden object, not only for a missing one.
bool SoakPlayer::Shown(std::string_view path) const { return runtime_->Find(path) != nullptr; }

// ---- draws ----
// Own mappings of the generator's words, so one seed plays alike on every standard library.

bool SoakPlayer::Chance(double p) { return static_cast<double>(random_()) < p * 4294967296.0; }

// Both ends are included: Between(1, 40) is 1 plus a remainder of 0 to 39. `high` must not be
// below `low`.
int SoakPlayer::Between(int low, int high) {
  return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1));
}

// Dividing by the largest 32-bit value makes both ends reachable. The division is done in double,
// since a float cannot hold every 32-bit value.
float SoakPlayer::Uniform(float low, float high) {
  return low + (high - low) * static_cast<float>(static_cast<double>(random_()) / 4294967295.0);
}

}  // namespace tov::soak
