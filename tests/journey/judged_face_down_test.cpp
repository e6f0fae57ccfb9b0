// Judging a card while the phone already lies face down (the desktop's F key and the page's
// "Turn over" button are toggles, so players do it): a scripted game on the real scene,
// watched frame by frame, must count the success or the failure all the same.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/automation/script.h"
#include "engine/scene/game_object.h"
#include "tests/journey/main_game_fixture.h"

namespace tov::testing {
namespace {

class JudgedFaceDownTest : public MainGameTest {
 protected:
  // Plays `script` from frame 0 up to frame `last`, noting every message line shown.
  void Play(const std::string& script, int last) {
    platform.SetScript(Script::Parse(script, "judged.txt"));
    Start();
    while (runtime->GetClock().FrameCount() <= last) {
      RunFrames(1);
      messages.insert(MessageLine());
    }
  }

  std::set<std::string> messages;
};

// Frames 0-39 lie face up and still (the check button comes at frame 11); the answer is
// checked at 40 and the phone turned face down at 50, before the judgement at 70.
constexpr const char* cCheckedThenFaceDown =
    "0  accel 0 0 -1\n"
    "40 click MainGameManager.btnCheck\n"
    "50 accel 0 0 1\n";

TEST_F(JudgedFaceDownTest, ASuccessPressedFaceDownDiscardsSwitchesAndFadesToTheNextCard) {
  Play(std::string(cCheckedThenFaceDown) + "70 click MainGameManager.btnSuccess\n", 80);
  EXPECT_EQ(pile->pile.size(), 17u) << "the card was discarded";
  EXPECT_EQ(pile->gender, CardPile::Gender::Boy) << "the gender switched";
  EXPECT_TRUE(messages.count("- Turn Over -"));
  EXPECT_EQ(round->state, State::FaceDown);
  EXPECT_TRUE(Shown("White"));
  // Face up again: the fade back brings the boy's shake phase.
  ASSERT_LE(Hold(cFaceUp, [&] { return round->state == State::Shake && !round->isFading; }), 120);
  EXPECT_EQ(pile->selectedCard->Name(), "Boy");
  EXPECT_EQ(pile->pile.size(), 17u);
}

struct FailureCase {
  const char* name;
  const char* judgement;  // from frame 65 on
};

class FailureFaceDownTest : public JudgedFaceDownTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureFaceDownTest, TheFailureShowsItsMessageAndOneHardShakeRecovers) {
  Play(std::string(cCheckedThenFaceDown) + GetParam().judgement, 130);
  EXPECT_TRUE(messages.count("- Shake! -"));
  EXPECT_FALSE(Shown("Success"));
  EXPECT_FALSE(Shown("Failure"));
  EXPECT_TRUE(round->isFading2) << "the hard shake started the recovery";
  EXPECT_TRUE(Shown("White"));
  ASSERT_LE(Hold(cFaceUp, [&] { return round->state == State::Shake && !round->isFading2; }), 240);
  EXPECT_EQ(pile->pile.size(), 18u) << "a failed card stays in the pile";
  EXPECT_EQ(pile->gender, CardPile::Gender::Girl);
}

INSTANTIATE_TEST_SUITE_P(
    Judgements, FailureFaceDownTest,
    ::testing::Values(FailureCase{"FaceDownThenAHardShake", "70 click MainGameManager.btnFailure\n90 accel 3.6 0 0\n"},
                      FailureCase{"PressedWhileShakingHard",
                                  "65 accel 3.6 0 0\n70 click MainGameManager.btnFailure\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace tov::testing
