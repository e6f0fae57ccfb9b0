// Random play on the real scenes: whatever the phone and the buttons do, in any state (the
// menu, restarts and the title included), nothing crashes or wedges, and a proper player
// can still finish a game.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/game_object.h"
#include "tests/journey/main_game_fixture.h"

namespace tov::testing {
namespace {

struct RandomPlayCase {
  std::uint32_t seed;
  bool menus;  // taps may open the menu, and so restart or leave for the title
};

class RandomPlayTest : public MainGameTest, public ::testing::WithParamInterface<RandomPlayCase> {
 protected:
  glm::vec3 RandomReading() {
    std::uniform_real_distribution<float> tilt(-0.6f, 0.6f);
    switch (std::uniform_int_distribution<int>(0, 6)(random)) {
      case 0:
        return cFaceUp;
      case 1:
        return {tilt(random), tilt(random), -0.8f};  // tilted in the hand
      case 2:
        return Shaking(1.3f);  // gentle
      case 3:
        return Shaking(2.2f);
      case 4:
        return Shaking(4.5f);  // hard
      case 5:
        return cFaceDown;
      default:
        return glm::vec3(tilt(random), tilt(random), tilt(random)) * 8.0f;  // thrown about
    }
  }

  // A tap on a random button on screen or on a random point. Taps go through the layout as
  // a finger's do, so a button under the white of a fade or under the menu cannot be reached.
  void RandomTap() {
    const auto& buttons = runtime->GetUi().Buttons();
    if (std::uniform_int_distribution<int>(0, 1)(random) == 0 && !buttons.empty()) {
      const auto& placed = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)];
      if (placed.button && (GetParam().menus || placed.button->GetGameObject().Name() != "MenuButton"))
        platform.QueueTap((placed.min + placed.max) * 0.5f);
    } else {
      // Below the menu button unless menus are in play.
      const float top = GetParam().menus ? 0.0f : 300.0f;
      platform.QueueTap({std::uniform_real_distribution<float>(0.0f, 1080.0f)(random),
                         std::uniform_real_distribution<float>(top, 1920.0f)(random)});
    }
  }

  // Taps the button if it is on screen, else lets a frame pass; the frames it took.
  int TapOrWait(const std::string& path) {
    if (Tap(path)) return 2;
    RunFrames(1);
    return 1;
  }

  // Plays properly from wherever the random play left off until a game ends.
  int FinishTheGame() {
    int frames = Hold(
                     cFaceUp, [] { return false; }, 40) -
                 1;  // loads the random play asked for
    while (frames < 60000) {
      round = runtime->FindObjectOfType<MainGameManager>();
      pile = runtime->FindObjectOfType<CardPile>();
      if (!round) {  // the title, or a scene on its way
        frames += TapOrWait("Canvas/Buttons/0_START") +
                  Hold(
                      cFaceUp, [] { return false; }, 40) -
                  1;
        continue;
      }
      if (round->state == State::GameEnd) break;
      if (Shown("Menu")) {
        frames += TapOrWait("Canvas/Menu/Panel/Close");
        continue;
      }
      const Ref<MainGameManager> live = round;
      auto left = [&](State s) { return !live || live->state != s; };
      switch (round->state) {
        case State::Shake:
          frames += Hold(cFaceUp, [&] { return left(State::Shake) || Shown("Check"); });
          if (live && Shown("Check")) frames += TapOrWait("Canvas/Check");
          break;
        case State::Check:
          frames += TapOrWait("Canvas/Success");
          break;
        case State::Success:
          frames += Hold(cFaceDown, [&] { return left(State::Success); });
          break;
        case State::FaceDown:
          frames += Hold(cFaceUp, [&] { return left(State::FaceDown); });
          break;
        case State::Failure:
          frames += Hold(Shaking(4.5f), [&] { return left(State::Failure); });
          break;
        default:
          Hold(cFaceUp, 1), ++frames;
      }
    }
    return frames;
  }

  std::mt19937 random{GetParam().seed};
};

TEST_P(RandomPlayTest, NothingThePlayerDoesCrashesOrWedgesTheGame) {
  Random::Seed(GetParam().seed);  // the game's draws too, so a failure can be replayed
  Start();
  Ref<MainGameManager> lastRound = round;
  std::size_t cards = pile->pile.size();
  bool visited[7] = {};
  int frame = 0;
  while (frame < 12000) {
    platform.SetAcceleration(RandomReading());
    const int span = std::uniform_int_distribution<int>(1, 40)(random);
    for (int i = 0; i < span; ++i, ++frame) {
      if (std::uniform_int_distribution<int>(0, 9)(random) == 0) RandomTap();
      RunFrames(1);
      round = runtime->FindObjectOfType<MainGameManager>();
      if (!round || round->state == State::NotSet) continue;  // the title, or a game not yet dealt
      pile = runtime->FindObjectOfType<CardPile>();
      if (round != lastRound.Get()) cards = pile->pile.size();  // a new game
      lastRound = round;
      const int state = static_cast<int>(round->state);
      ASSERT_TRUE(state >= 0 && state <= 6) << "frame " << frame;
      visited[state] = true;
      ASSERT_LE(pile->pile.size(), cards) << "the pile grew at frame " << frame;
      cards = pile->pile.size();
      ASSERT_TRUE(std::isfinite(Widget("White").GetComponent<Image>()->color.a)) << "frame " << frame;
    }
  }
  if (!GetParam().menus) {  // with menus, much of the time goes to the title and back
    for (State s : {State::Check, State::Success, State::FaceDown, State::Failure})
      EXPECT_TRUE(visited[static_cast<int>(s)]) << "random play never reached state " << static_cast<int>(s);
  }
  for (const std::string& line : Log::Lines()) ASSERT_EQ(line.find(" threw: "), std::string::npos) << line;
  EXPECT_LT(FinishTheGame(), 60000) << "the game wedged";
  ASSERT_TRUE(round);
  EXPECT_EQ(round->state, State::GameEnd);
  EXPECT_TRUE(pile->pile.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayTest,
                         ::testing::Values(RandomPlayCase{1, false}, RandomPlayCase{2, false},
                                           RandomPlayCase{20261223, false}, RandomPlayCase{4, true},
                                           RandomPlayCase{5, true}));

}  // namespace
}  // namespace tov::testing
