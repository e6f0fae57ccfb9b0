/*
 * Plays the real main scene frame by frame and asserts what a player would notice: texts, shown
 * widgets, vibrations, the round's state and the size of the pile. Start() has to run before
 * anything else, since it boots the scene and fills round and pile. Most steps hold one
 * accelerometer reading until a condition is met; Hold returns its limit plus one when that never
 * happens, so ASSERT_LE against the same limit catches a stall. The tests lean on one cycle:
 * Shake, Check, then Success, FaceDown and Shake again, or Failure and a hard shake back to Shake,
 * with GameEnd once the pile is empty.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/dump.h"
#include "engine/prefs/prefs.h"
#include "src/core/vibration.h"
#include "src/game/mind_image_filter.h"
#include "tests/journey/main_game_fixture.h"

namespace tov::testing {
namespace {

// One language with the texts expected on screen. The labels are compared with std::string values,
// so the characters count, not the pointers.
struct LanguageCase {
  SystemLanguage system;
  const char* checkLabel;
  const char* successLabel;
  const char* gameOver;
};

class WholeGameTest : public MainGameTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(WholeGameTest, EighteenSuccessesEndTheGameWithRowThree) {
  const LanguageCase& c = GetParam();
  Start(c.system);
  EXPECT_EQ(TextOf("Check/Label"), c.checkLabel);
  EXPECT_EQ(MessageLine(), "");
  for (int card = 1; card <= 18; ++card) {
    SCOPED_TRACE("card " + std::to_string(card));
    // Read before the answer is given, because the success changes it.
    const CardPile::Gender gender = pile->gender;
    CheckAnswer();
    EXPECT_EQ(TextOf("Answer"), std::to_string(pile->Answer()));
    EXPECT_EQ(TextOf("Success/Label"), c.successLabel);
    ASSERT_TRUE(Tap("Canvas/Success"));
    // Tap has already run two frames, so the card must be gone by now: 17 are left after the first
    // success, 0 after the eighteenth.
    ASSERT_EQ(pile->pile.size(), static_cast<std::size_t>(18 - card));
    // The last success leaves no card to turn the phone over for, so the face-down steps are
    // skipped.
    if (card == 18) break;
    EXPECT_NE(pile->gender, gender) << "a success switches between girls and boys";
    // The state alone is not enough: it can be FaceDown while the fade still runs, and the phone
    // is turned back only after the fade.
    ASSERT_LE(Hold(cFaceDown, [&] { return round->state == State::FaceDown && !round->isFading; }), 600);
    EXPECT_TRUE(Shown("White"));
    ASSERT_LE(Hold(cFaceUp, [&] { return round->state == State::Shake && !round->isFading; }), 600);
  }
  RunFrames(2);
  EXPECT_EQ(round->state, State::GameEnd);
  EXPECT_EQ(MessageLine(), c.gameOver);
  for (const char* hidden : {"Check", "Success", "Failure", "Answer", "Black", "White"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_TRUE(Shown("MenuButton"));
  // The same two moves bring the next card after a success; here they must change nothing.
  Hold(cFaceDown, 60);
  Hold(cFaceUp, 60);
  EXPECT_EQ(round->state, State::GameEnd) << "nothing leads out of the end but the menu";
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGameTest,
                         ::testing::Values(LanguageCase{SystemLanguage::English, "Check the Answer", "Correct!!",
                                                        "- Game Over -\nOpen the Menu"},
                                           LanguageCase{SystemLanguage::Japanese, "答えを見る", "あってた！",
                                                        "- ゲーム終了 -\nメニューを開こう"}));

TEST_F(MainGameTest, ShakingTheFaceClearBeforeCheckingBringsANewCardOfTheSameGender) {
  Start();
  MindImageFilter* filter = runtime->FindObjectOfType<MindImageFilter>();
  ASSERT_LE(Hold(
                Shaking(2.5f), [&] { return round->isFading; }, 2000),
            2000)
      << "the limit was never reached";
  EXPECT_TRUE(Shown("White"));
  // Reaching the limit is not a state of its own: the round stays in Shake and only isFading tells
  // that the card is being replaced.
  EXPECT_EQ(round->state, State::Shake);
  // The fade to white ends with a fresh, fully distorted card.
  ASSERT_LE(Hold(cFaceUp, [&] { return !round->isFading; }), 60);
  EXPECT_EQ(filter->shookValue, MindImageFilter::cFullValue);
  EXPECT_EQ(pile->pile.size(), 18u) << "the old card stays in the pile";
  EXPECT_EQ(pile->gender, CardPile::Gender::Girl);
  // 2.5 seconds later the white fades away again.
  ASSERT_LE(Hold(cFaceUp, [&] { return !Shown("White"); }), 200);
  EXPECT_EQ(round->state, State::Shake);
}

// The dump tells a driver what it can read and what it can tap: during the limit's white
// wait the check button comes back under the white, listed but not pressable.
TEST_F(MainGameTest, TheDumpListsTheTextsAndTheButtonsUnderTheWhiteAsNotPressable) {
  Start();
  ASSERT_LE(Hold(
                Shaking(2.5f), [&] { return round->isFading; }, 2000),
            2000);
  ASSERT_LE(Hold(
                cFaceUp, [&] { return Shown("Check"); }, 60),
            60);
  ASSERT_TRUE(Shown("White"));
  // Dumps the runtime anew on each call, so the entry shows the last frame run. It is returned by
  // value because the dump dies with the call. A path that is not listed gives a null value, whose
  // "pressable" equals neither true nor false, so a missing button fails the comparisons below.
  auto entry = [&](const char* list, const std::string& path) {
    const nlohmann::json dump = DumpRuntime(*runtime);
    for (const nlohmann::json& e : dump[list])
      if (e["path"] == path) return e;
    return nlohmann::json();
  };
  EXPECT_EQ(entry("buttons", "Canvas/Check")["pressable"], false);
  // Tap returns true for a listed button even if something covers it, so only the state tells
  // whether the press arrived. The && runs Tap and its two frames before the state is read.
  EXPECT_FALSE(Tap("Canvas/Check") && round->state == State::Check) << "a tap went through the white";
  ASSERT_LE(Hold(
                cFaceUp, [&] { return !Shown("White"); }, 200),
            200);
  RunFrames(1);
  EXPECT_EQ(entry("buttons", "Canvas/Check")["pressable"], true);
  const nlohmann::json label = entry("texts", "Canvas/Check/Label");
  EXPECT_EQ(label["text"], "Check the Answer");
  const nlohmann::json button = entry("buttons", "Canvas/Check")["rect"];
  // Checked before indexing, because operator[] on a const JSON array does no bounds check.
  ASSERT_EQ(label["rect"].size(), 4u);
  // Element 0 is the left edge and element 2 the width, so their sum below is the right edge.
  EXPECT_GT(label["rect"][0].get<float>(), button[0].get<float>()) << "the label lies within its button";
  EXPECT_LT(label["rect"][0].get<float>() + label["rect"][2].get<float>(),
            button[0].get<float>() + button[2].get<float>());
}

// Short for a correct guess, long for a failure and for the limit; none once the player
// has turned them off.
TEST_F(MainGameTest, VibrationsMarkTheSuccessTheFailureAndTheLimitUnlessTurnedOff) {
  Start();
  CheckAnswer();
  ASSERT_TRUE(Tap("Canvas/Success"));
  // The whole list is compared, so one vibration too many fails as well.
  EXPECT_EQ(platform.Vibrations(), (std::vector<int>{vibration::cShortMilliseconds}));
  ASSERT_LE(Hold(cFaceDown, [&] { return round->state == State::FaceDown && !round->isFading; }), 600);
  ASSERT_LE(Hold(cFaceUp, [&] { return round->state == State::Shake && !round->isFading; }), 600);
  CheckAnswer();
  ASSERT_TRUE(Tap("Canvas/Failure"));
  EXPECT_EQ(platform.Vibrations().back(), vibration::cLongMilliseconds);
  // Recovery from a failure runs on isFading2, while the limit further down runs on isFading;
  // waiting on the wrong flag would run into the frame limit.
  ASSERT_LE(Hold(
                Shaking(3.6f), [&] { return round->isFading2; }, 60),
            60);
  ASSERT_LE(Hold(cFaceUp, [&] { return round->state == State::Shake && !round->isFading2; }), 240);
  ASSERT_LE(Hold(
                Shaking(2.5f), [&] { return round->isFading; }, 2000),
            2000)
      << "the limit";
  EXPECT_EQ(platform.Vibrations(), (std::vector<int>{vibration::cShortMilliseconds, vibration::cLongMilliseconds,
                                                     vibration::cLongMilliseconds}));

  // Set in the middle of a game, so the setting has to work without a restart.
  runtime->GetPrefs().SetInt(vibration::cOffKey, 1);
  ASSERT_LE(Hold(
                cFaceUp, [&] { return !round->isFading && !Shown("White"); }, 400),
            400);
  CheckAnswer();
  ASSERT_TRUE(Tap("Canvas/Failure"));
  // Still short, long, long; with vibrations on, this failure would have made it four.
  EXPECT_EQ(platform.Vibrations().size(), 3u) << "turned off";
}

TEST_F(MainGameTest, AFailureWaitsForOneHardShakeAboveThreeG) {
  Start();
  CheckAnswer();
  ASSERT_TRUE(Tap("Canvas/Failure"));
  EXPECT_EQ(round->state, State::Failure);
  EXPECT_EQ(MessageLine(), "- Shake! -");
  EXPECT_FALSE(Shown("Success"));
  Hold(Shaking(3.0f), 60);
  EXPECT_FALSE(round->isFading2) << "exactly 3 g is not enough";
  // Shaking on and on starts one recovery only: one fade in, one draw, one fade out.
  int recoveries = 0;
  // Counts the frames in which isFading2 turns from false to true, so false, true, true, false
  // adds one, however long the fade lasts.
  bool was = false;
  platform.SetAcceleration(Shaking(3.6f));
  for (int frame = 0; frame < 150; ++frame) {  // 2.5 s at 60 frames a second
    RunFrames(1);
    recoveries += round->isFading2 && !was;
    was = round->isFading2;
  }
  EXPECT_EQ(recoveries, 1);
  ASSERT_LE(Hold(cFaceUp, [&] { return round->state == State::Shake && !round->isFading2; }), 120);
  EXPECT_EQ(pile->pile.size(), 18u) << "a failed card stays in the pile";
  EXPECT_EQ(pile->gender, CardPile::Gender::Girl);
}

TEST_F(MainGameTest, TheCheckButtonComesOnTheEleventhFaceUpStillFrame) {
  Start();
  // Moves the phone first, so that the stillness counted below starts from a moving phone.
  Hold(Shaking(1.3f), 30);
  AccelerationState* motion = runtime->FindObjectOfType<AccelerationState>();
  platform.SetAcceleration(cFaceUp);
  int still = 0;
  for (int frame = 0; frame < 60 && !Shown("Check"); ++frame) {
    RunFrames(1);
    // Counts only frames that the motion state itself calls still and face up, so frames it needs
    // to settle do not matter. The loop tests the button before each frame, so the frame that
    // brings it is the last one counted.
    still += motion->IsStaidly() && motion->IsFaceUp();
  }
  EXPECT_EQ(still, 11);
  // One frame of movement takes it away again.
  Hold(Shaking(1.3f), 1);
  EXPECT_FALSE(Shown("Check"));
}

TEST_F(MainGameTest, TheMenuButtonOpensThePanelInAnyState) {
  Start();
  EXPECT_FALSE(Shown("Menu"));
  ASSERT_TRUE(Tap("Canvas/MenuButton"));
  EXPECT_TRUE(Shown("Menu"));
  // Tap finds no placed button with this path, so it queues nothing and runs no frames.
  EXPECT_FALSE(Tap("Canvas/Check")) << "hidden buttons are not on screen";
}

}  // namespace
}  // namespace tov::testing
