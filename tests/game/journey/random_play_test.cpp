// Random play on the real scene: whatever the phone and the buttons do, in any state, the
// round neither crashes nor wedges, and a proper player can still finish the game.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "tests/game/journey/main_game_fixture.h"

namespace tov::testing {
namespace {

class RandomPlayTest : public MainGameTest, public ::testing::WithParamInterface<std::uint32_t> {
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

  // A tap on a random button on screen (never the menu's: its panel is not wired to close
  // yet) or on a random point. Taps go through the layout as a finger's do, so a button
  // under the white of a fade cannot be reached.
  void RandomTap() {
    const auto& buttons = runtime->Ui().Buttons();
    if (std::uniform_int_distribution<int>(0, 1)(random) == 0 && !buttons.empty()) {
      const auto& placed = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)];
      if (placed.button && placed.button->GetGameObject().Name() != "MenuButton")
        platform.QueueTap((placed.min + placed.max) * 0.5f);
    } else {
      platform.QueueTap({std::uniform_real_distribution<float>(0.0f, 1080.0f)(random),
                         std::uniform_real_distribution<float>(300.0f, 1920.0f)(random)});
    }
  }

  // Plays properly from whatever state the round is in until the game ends.
  int FinishTheGame() {
    int frames = 0;
    while (round->state != State::GameEnd && frames < 60000) {
      switch (round->state) {
        case State::Shake:
          frames += Hold(cFaceUp, [&] { return Shown("Check") || round->state != State::Shake; });
          if (Shown("Check")) Tap("Canvas/Check"), frames += 2;
          break;
        case State::Check:
          Tap("Canvas/Success"), frames += 2;
          break;
        case State::Success:
          frames += Hold(cFaceDown, [&] { return round->state != State::Success; });
          break;
        case State::FaceDown:
          frames += Hold(cFaceUp, [&] { return round->state != State::FaceDown; });
          break;
        case State::Failure:
          frames += Hold(Shaking(4.5f), [&] { return round->state != State::Failure; });
          break;
        default:
          Hold(cFaceUp, 1), ++frames;
      }
    }
    return frames;
  }

  std::mt19937 random{GetParam()};
};

TEST_P(RandomPlayTest, NothingThePlayerDoesCrashesOrWedgesTheRound) {
  Random::Seed(GetParam());  // the game's draws too, so a failure can be replayed
  Start();
  std::size_t cards = pile->pile.size();
  bool visited[7] = {};
  int frame = 0;
  while (frame < 50000) {
    platform.SetAcceleration(RandomReading());
    const int span = std::uniform_int_distribution<int>(1, 40)(random);
    for (int i = 0; i < span; ++i, ++frame) {
      if (std::uniform_int_distribution<int>(0, 9)(random) == 0) RandomTap();
      RunFrames(1);
      const int state = static_cast<int>(round->state);
      ASSERT_TRUE(state >= 0 && state <= 6) << "frame " << frame;
      visited[state] = true;
      ASSERT_LE(pile->pile.size(), cards) << "the pile grew at frame " << frame;
      cards = pile->pile.size();
      ASSERT_TRUE(std::isfinite(Widget("White").GetComponent<Image>()->color.a)) << "frame " << frame;
    }
  }
  for (State s : {State::Check, State::Success, State::FaceDown, State::Failure})
    EXPECT_TRUE(visited[static_cast<int>(s)]) << "random play never reached state " << static_cast<int>(s);
  for (const std::string& line : Log::Lines()) ASSERT_EQ(line.find(" threw: "), std::string::npos) << line;
  EXPECT_LT(FinishTheGame(), 60000) << "the round wedged in state " << static_cast<int>(round->state);
  EXPECT_EQ(round->state, State::GameEnd);
  EXPECT_TRUE(pile->pile.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayTest, ::testing::Values(1u, 2u, 3u, 20261223u));

}  // namespace
}  // namespace tov::testing
