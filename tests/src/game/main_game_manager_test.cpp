// A game round on the small scene: the start, the check button, the success, failure and
// limit paths with their fades and draws, the menu, and the end of the game.
#include "src/game/main_game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/random/random.h"
#include "tests/src/game/round_fixture.h"

namespace tov {
namespace {

using State = MainGameManager::State;
using Gender = CardPile::Gender;

class MainGameManagerTest : public testing::RoundTest {
 protected:
  MainGameManagerTest() {
    Random::Seed(5);
    LoadRound();
    RunFrames(1);  // the pile builds its deck, then the round starts
  }

  GameObject* Portrait() const { return pile->selectedCard.Get(); }
};

TEST_F(MainGameManagerTest, TheRoundStartsInShakeWithEverythingHiddenAndAGirlDrawn) {
  EXPECT_EQ(round->state, State::Shake);
  for (const char* hidden : {"Check", "Success", "Failure", "Answer", "Black", "White", "Menu"}) {
    SCOPED_TRACE(hidden);
    EXPECT_FALSE(Shown(hidden));
  }
  EXPECT_TRUE(Shown("MenuButton"));
  EXPECT_EQ(MessageLine(), "");
  EXPECT_EQ(PlayingSe("Tovenra_change"), 1);
  ASSERT_NE(Portrait(), nullptr);
  EXPECT_EQ(Portrait()->Name(), "Girl");
  EXPECT_EQ(pile->pile.size(), 18u);

  // The menu opens in any state and leaves the round going.
  ASSERT_TRUE(Click("MenuButton"));
  EXPECT_TRUE(Shown("Menu"));
  EXPECT_EQ(PlayingSe("Tovenra_Chari"), 1);
  RunFrames(1);
  EXPECT_EQ(round->state, State::Shake);
  EXPECT_EQ(PlayingSe("Tovenra_change"), 1);  // the Shake entry ran once
}

TEST_F(MainGameManagerTest, TheCheckButtonNeedsMoreThanTenStillFaceUpFramesInShake) {
  // The first frame was face up and still already.
  RunFrames(9);
  EXPECT_EQ(round->checkCounter, 10);
  EXPECT_FALSE(Shown("Check"));
  RunFrames(1);
  EXPECT_TRUE(Shown("Check"));

  // One moving reading leaves the still band (for as long as it is in the window).
  platform.SetAcceleration(testing::Shaking(2.0f));
  RunFrames(1);
  EXPECT_FALSE(Shown("Check"));
  EXPECT_EQ(round->checkCounter, 0);
  platform.SetAcceleration(testing::cFaceUpStill);
  RunFrames(10);
  EXPECT_FALSE(Shown("Check"));
  EXPECT_LE(RunUntil([&] { return Shown("Check"); }, 11), 11);

  // Never outside Shake, however still the phone lies.
  ASSERT_TRUE(Click("Check"));
  RunFrames(30);
  EXPECT_EQ(round->state, State::Check);
  EXPECT_FALSE(Shown("Check"));
}

TEST_F(MainGameManagerTest, SuccessDiscardsSwitchesToBoysAndTheFlipBringsTheNextCard) {
  CheckAnswer();
  EXPECT_EQ(Canvas("Answer").GetComponent<Text>()->text, std::to_string(pile->Answer()));
  for (const char* shown : {"Black", "Answer", "Success", "Failure"}) EXPECT_TRUE(Shown(shown)) << shown;
  EXPECT_TRUE(filter->isShowFace);
  EXPECT_EQ(PlayingSe("Tovenra_answer"), 1);
  EXPECT_EQ(MessageLine(), "");

  ASSERT_TRUE(Click("Success"));
  RunFrames(1);
  EXPECT_EQ(round->state, State::Success);
  EXPECT_EQ(pile->pile.size(), 17u);
  EXPECT_EQ(pile->gender, Gender::Boy);
  EXPECT_FALSE(Shown("Success"));
  EXPECT_FALSE(Shown("Failure"));
  EXPECT_EQ(MessageLine(), "- Turn Over -");

  platform.SetAcceleration(testing::cFaceDown);
  RunFrames(1);
  EXPECT_EQ(round->state, State::FaceDown);
  EXPECT_TRUE(round->isFading);
  EXPECT_TRUE(Shown("White"));
  EXPECT_EQ(WhiteAlpha(), 0.0f);

  // Turned back too early: nothing until the fade to white has drawn the next card.
  RunFrames(3);
  platform.SetAcceleration(testing::cFaceUpStill);
  const int ticks = 3 + RunUntil([&] { return !round->isFading; }, 30);
  EXPECT_EQ(ticks, 11);
  EXPECT_EQ(round->state, State::FaceDown);
  EXPECT_GE(WhiteAlpha(), 1.0f);
  ASSERT_NE(Portrait(), nullptr);
  EXPECT_EQ(Portrait()->Name(), "Boy");
  EXPECT_EQ(filter->shookValue, 100.0f);
  EXPECT_FALSE(filter->isShowFace);

  const int changes = PlayingSe("Tovenra_change");
  RunFrames(1);
  EXPECT_EQ(round->state, State::Shake);
  EXPECT_FALSE(Shown("White"));  // the Shake entry hides it at once
  EXPECT_EQ(MessageLine(), "");
  EXPECT_EQ(PlayingSe("Tovenra_change"), changes + 1);
  RunUntil([&] { return !round->isFading; }, 30);
  EXPECT_FALSE(Shown("White"));
  EXPECT_LE(WhiteAlpha(), 0.0f);
}

TEST_F(MainGameManagerTest, FailureWaitsForAShakeAboveThreeGAndRecoversOnce) {
  CheckAnswer();
  const Card card = pile->pile.at(static_cast<std::size_t>(pile->selectedCardNum));
  ASSERT_TRUE(Click("Failure"));
  RunFrames(1);
  EXPECT_EQ(round->state, State::Failure);
  EXPECT_FALSE(Shown("Success"));
  EXPECT_FALSE(Shown("Failure"));
  EXPECT_EQ(MessageLine(), "- Shake! -");

  platform.SetAcceleration(testing::Shaking(3.0f));
  RunFrames(30);
  EXPECT_FALSE(round->isFading2);
  EXPECT_FALSE(Shown("White"));

  platform.SetAcceleration(testing::Shaking(4.0f));
  int draws = 0;
  GameObject* shown = Portrait();
  const int frames = RunUntil([&] {
    if (Portrait() != shown) {
      ++draws;
      shown = Portrait();
    }
    return round->state == State::Shake;
  });
  EXPECT_EQ(draws, 1);  // however long the shaking goes on
  EXPECT_NEAR(frames, 2.5 * 60 + 10, 12);
  EXPECT_EQ(pile->pile.size(), 18u);
  EXPECT_EQ(pile->gender, Gender::Girl);
  EXPECT_NE(std::find(pile->pile.begin(), pile->pile.end(), card), pile->pile.end());
  EXPECT_TRUE(round->isFading2);
  EXPECT_LE(RunUntil([&] { return !round->isFading2; }, 30), 12);
  EXPECT_FALSE(Shown("White"));
  EXPECT_EQ(MessageLine(), "");
}

TEST_F(MainGameManagerTest, ShakingTheDistortionAwayFlashesWhiteAndRedrawsTheSameGender) {
  platform.SetAcceleration(testing::Shaking(4.0f));
  ASSERT_LE(RunUntil([&] { return round->isFading; }, 600), 600);
  EXPECT_EQ(PlayingSe("Tovenra_Powaowa"), 1);
  EXPECT_EQ(PlayingSeTotal(), 1);  // every other effect stopped first
  EXPECT_EQ(round->state, State::Shake);
  EXPECT_TRUE(Shown("White"));

  GameObject* before = Portrait();
  platform.SetAcceleration(testing::Shaking(1.3f));
  RunUntil([&] { return !round->isFading; }, 30);
  EXPECT_NE(Portrait(), before);
  EXPECT_EQ(Portrait()->Name(), "Girl");
  EXPECT_EQ(pile->pile.size(), 18u);
  EXPECT_EQ(filter->shookValue, 100.0f);  // IsOnLimit back to false: nothing happens

  // The fade back is seen to its end: no Shake entry hides the white on this path.
  ASSERT_LE(RunUntil([&] { return round->isFading; }, 200), 200);
  EXPECT_EQ(WhiteAlpha(), 1.0f);
  RunFrames(5);
  EXPECT_TRUE(Shown("White"));
  EXPECT_LT(WhiteAlpha(), 1.0f);
  RunUntil([&] { return !round->isFading; }, 30);
  EXPECT_FALSE(Shown("White"));
  EXPECT_EQ(PlayingSe("Tovenra_change"), 0);
}

TEST_F(MainGameManagerTest, DiscardingTheLastCardEndsTheGameForGood) {
  pile->pile.resize(1);
  pile->selectedCardNum = 0;
  CheckAnswer();
  ASSERT_TRUE(Click("Success"));
  RunFrames(3);
  EXPECT_TRUE(pile->IsCardEmpty());
  EXPECT_EQ(round->state, State::GameEnd);
  EXPECT_EQ(MessageLine(), "- Game Over -\nOpen the Menu");
  EXPECT_FALSE(filter->Enabled());
  for (const char* hidden : {"Check", "Success", "Failure", "Answer", "Black", "White"}) {
    SCOPED_TRACE(hidden);
    EXPECT_FALSE(Shown(hidden));
  }

  platform.SetAcceleration(testing::cFaceDown);
  RunFrames(30);
  platform.SetAcceleration(testing::cFaceUpStill);
  RunFrames(30);
  EXPECT_EQ(round->state, State::GameEnd);
  EXPECT_FALSE(round->isFading);
  EXPECT_FALSE(Shown("Check"));
  EXPECT_TRUE(Click("MenuButton"));
  EXPECT_TRUE(Shown("Menu"));
}

}  // namespace
}  // namespace tov
