// Card portraits: which variant each part shows for a card, refusals that change nothing,
// random portraits, the blink and the ghost marker.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/random/random.h"
#include "engine/routine/routine.h"
#include "src/game/girl_manager.h"
#include "src/game/portrait_manager.h"
#include "src/game/sprite_selector.h"
#include "tests/src/game/cards_fixture.h"

namespace tov {
namespace {

using Variants5 = std::array<int, 5>;
// What Variants reads while no part has been given a variant. The order is eye, hair, mouth, then
// the remaining two parts.
constexpr Variants5 cNone{-1, -1, -1, -1, -1};

class PortraitTest : public testing::CardsTest {
 protected:
  double Now() const { return runtime->GetClock().NowPrecise(); }
  // Counts the routines of the whole runtime, not of one portrait, so a test that relies on the
  // number must keep other portraits from blinking.
  std::size_t Routines() const { return runtime->GetRoutines().ActiveCount(); }

  // Runs frames until `count` routines (blinks) run at once; returns that frame's time.
  double RunUntilRoutines(std::size_t count) {
    // At a 1% chance per frame, 5000 frames without a single blink are practically impossible.
    // Running out adds a failure and returns 0.0, but does not stop the calling test.
    for (int frame = 0; frame < 5000; ++frame) {
      RunFrames(1);
      if (Routines() >= count) return Now();
    }
    ADD_FAILURE() << "no frame had " << count << " routines running";
    return 0.0;
  }
};

TEST_F(PortraitTest, ACardShowsItsRowOfTheGenderTable) {
  struct Case {
    const char* gender;
    int card;
    Variants5 variants;
  };
  // The examples of the table and its first and last rows.
  const Case cases[] = {
      {"Girl", 1, {1, 0, 0, 2, 2}}, {"Girl", 18, {1, 2, 1, 0, 0}}, {"Boy", 10, {0, 0, 0, 1, 0}},
      {"Boy", 1, {1, 0, 0, 1, 1}},  {"Boy", 18, {2, 0, 2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gender) + " " + std::to_string(c.card));
    GameObject& portrait = runtime->Instantiate(c.gender);
    EXPECT_EQ(portrait.SendMessage("ShowCardPerson", c.card), 1);
    EXPECT_EQ(testing::Variants(portrait), c.variants);
  }
}

TEST_F(PortraitTest, EachCardAlwaysGivesTheSamePortraitAndNoTwoCardsOfAGenderLookAlike) {
  for (const char* gender : {"Girl", "Boy"}) {
    SCOPED_TRACE(gender);
    GameObject& portrait = runtime->Instantiate(gender);
    std::map<int, Variants5> byCard;
    for (int card = 1; card <= 18; ++card) {
      portrait.SendMessage("ShowCardPerson", card);
      byCard[card] = testing::Variants(portrait);
    }
    std::set<Variants5> distinct;
    for (const auto& [card, variants] : byCard) distinct.insert(variants);
    // The set drops equal rows, so a size of 18 means that no two cards share a combination.
    EXPECT_EQ(distinct.size(), 18u);

    // Again, in the other order and on a second portrait.
    GameObject& again = runtime->Instantiate(gender);
    // The reverse order on a second portrait shows that the result depends on the card number
    // alone, not on what was shown before.
    for (int card = 18; card >= 1; --card) {
      again.SendMessage("ShowCardPerson", card);
      EXPECT_EQ(testing::Variants(again), byCard[card]) << "card " << card;
    }
  }
}

TEST_F(PortraitTest, ACardNumberOutsideOneToEighteenIsRefusedAndChangesNothing) {
  for (const char* gender : {"Girl", "Boy"}) {
    GameObject& portrait = runtime->Instantiate(gender);
    // Card 5 first gives the portrait a real state, so that a refused number which cleared or
    // altered a part would be noticed.
    portrait.SendMessage("ShowCardPerson", 5);
    const Variants5 before = testing::Variants(portrait);
    for (int card : {0, 19, -1}) {
      SCOPED_TRACE(std::string(gender) + " " + std::to_string(card));
      EXPECT_THROW(portrait.SendMessage("ShowCardPerson", card), std::out_of_range);
      EXPECT_EQ(testing::Variants(portrait), before);
    }
  }
}

TEST_F(PortraitTest, AVariantBeyondAPartsSpritesStopsAtThatPart) {
  WritePortraitTemplate("Girl", {3, 3, 2, 3, 3});  // the mouth has no variant 2
  GameObject& girl = runtime->Instantiate("Girl");
  girl.SendMessage("ShowCardPerson", 1);
  // Card 1 needs only mouth variant 0, so it still fits the shortened template and sets the
  // starting point.
  ASSERT_EQ(testing::Variants(girl), (Variants5{1, 0, 0, 2, 2}));

  // Card 2 is {0, 0, 2, 1, 1}: eye and hair change, the mouth refuses, the rest stay.
  EXPECT_THROW(girl.SendMessage("ShowCardPerson", 2), std::out_of_range);
  // Parts are set in order and not rolled back, so the throw leaves a mix of two cards: the eye
  // went from 1 to 0, the hair is 0 on both cards, and the last two keep card 1's 2 and 2.
  EXPECT_EQ(testing::Variants(girl), (Variants5{0, 0, 0, 2, 2}));
  EXPECT_THROW(girl.FindChild("Nose")->GetComponent<SpriteSelector>()->Show(-1), std::out_of_range);
  EXPECT_EQ(testing::Shown(girl, "Nose"), "girl_nose_2");
}

TEST_F(PortraitTest, ShowAtRandomReachesEveryVariantOfEveryPart) {
  Random::Seed(11);
  for (const char* gender : {"Girl", "Boy"}) {
    SCOPED_TRACE(gender);
    GameObject& portrait = runtime->Instantiate(gender);
    std::array<std::set<int>, 5> seen;
    // With three equally likely variants, 60 draws would miss a given one with a chance of
    // (2/3)^60, about 3 in 10^11; the fixed seed makes the run repeatable.
    for (int i = 0; i < 60; ++i) {
      EXPECT_EQ(portrait.SendMessage("ShowAtRandom"), 1);
      Variants5 variants = testing::Variants(portrait);
      for (std::size_t part = 0; part < 5; ++part) seen[part].insert(variants[part]);
    }
    // Comparing whole sets also rules out any index outside 0 to 2.
    for (const std::set<int>& part : seen) EXPECT_EQ(part, (std::set<int>{0, 1, 2}));
  }
}

TEST_F(PortraitTest, BeforeTheFirstFrameTheBlinkHidesAndRandomPartsAreChosenOnlyWhenAsked) {
  for (bool atRandom : {false, true}) {
    SCOPED_TRACE(atRandom ? "isShowAtRandomOnStart" : "parts left alone");
    // A template of its own per case: a run reads each template file once.
    const std::string name = atRandom ? "BoyAtRandom" : "BoyAsSet";
    WritePortraitTemplate(name, {3, 3, 3, 3, 3}, atRandom);
    GameObject& boy = runtime->Instantiate(name);
    // Nothing has run yet: the parts are unset and the blink is still visible, so the changes
    // after RunFrames(1) come from the first frame.
    ASSERT_EQ(testing::Variants(boy), cNone);
    ASSERT_TRUE(boy.FindChild("Blink")->ActiveSelf());
    RunFrames(1);
    EXPECT_FALSE(boy.FindChild("Blink")->ActiveSelf());
    // One comparison serves both cases: a part must have a variant when random parts were asked
    // for, and must still be at -1 otherwise.
    for (int variant : testing::Variants(boy)) EXPECT_EQ(variant >= 0, atRandom);
    runtime->Destroy(boy);
  }
}

TEST_F(PortraitTest, ABlinkClosesTheEyesAfterASecondForAbout0_12SecondsAndReopensThem) {
  Random::Seed(3);
  for (const char* gender : {"Girl", "Boy"}) {
    SCOPED_TRACE(gender);
    GameObject& portrait = runtime->Instantiate(gender);
    GameObject& eye = *portrait.FindChild("Eye");
    GameObject& blink = *portrait.FindChild("Blink");
    const double started = RunUntilRoutines(1);
    // No further blink may start: this one is watched alone.
    portrait.GetComponent<PortraitManager>()->SetEnabled(false);

    // -1 means not seen yet, so only the first closing and the first reopening after it are
    // recorded.
    double closedAt = -1.0, openedAt = -1.0;
    for (int frame = 0; frame < 90; ++frame) {
      RunFrames(1);
      // Exactly one of the two objects may be active in a frame; both or neither would show
      // doubled or missing eyes.
      ASSERT_NE(eye.ActiveSelf(), blink.ActiveSelf()) << "at " << Now() - started << " s";
      if (!eye.ActiveSelf() && closedAt < 0) closedAt = Now();
      if (eye.ActiveSelf() && closedAt >= 0 && openedAt < 0) openedAt = Now();
    }
    EXPECT_NEAR(closedAt - started, 1.0, 1e-6);
    EXPECT_GE(openedAt - closedAt, 0.12 - 1e-6);
    // The wait ends on the first frame at or past 0.12 s. That is 7.2 frames, so the eyes reopen
    // after 8, about 0.133 s, within one frame of the nominal time.
    EXPECT_LT(openedAt - closedAt, 0.12 + 1.0 / 60);
    EXPECT_EQ(Routines(), 0u);
    runtime->Destroy(portrait);
    RunFrames(1);
  }
}

TEST_F(PortraitTest, OverlappingBlinksEndWithTheEyeShownAndTheBlinkHidden) {
  Random::Seed(5);
  GameObject& girl = runtime->Instantiate("Girl");
  // Waits for a second blink to begin while the first is still running, so that their closings and
  // reopenings can interleave.
  RunUntilRoutines(2);
  girl.GetComponent<GirlManager>()->SetEnabled(false);
  bool closed = false;
  // 90 frames are 1.5 s, longer than the 1.12 s or so that the later blink needs to finish.
  for (int frame = 0; frame < 90; ++frame) {
    RunFrames(1);
    closed = closed || !girl.FindChild("Eye")->ActiveSelf();
  }
  // Without this, the final state would also hold if neither blink had ever closed the eyes.
  EXPECT_TRUE(closed);
  EXPECT_EQ(Routines(), 0u);
  EXPECT_TRUE(girl.FindChild("Eye")->ActiveSelf());
  EXPECT_FALSE(girl.FindChild("Blink")->ActiveSelf());
}

TEST_F(PortraitTest, BlinksStartAboutOnceInAHundredFrames) {
  // With a 1% chance per frame and about 8 closed frames per blink, the eyes are closed
  // in about 1 - 0.99^8 = 7.7% of the frames.
  Random::Seed(17);
  GameObject& boy = runtime->Instantiate("Boy");
  int closedFrames = 0;
  constexpr int cFrames = 12000;
  for (int frame = 0; frame < cFrames; ++frame) {
    RunFrames(1);
    if (!boy.FindChild("Eye")->ActiveSelf()) ++closedFrames;
  }
  // Of 12000 frames about 927 should be closed; the bounds are 660 and 1200, wide enough for the
  // spread of a random run.
  EXPECT_GT(closedFrames, cFrames * 55 / 1000);
  EXPECT_LT(closedFrames, cFrames * 10 / 100);
}

TEST_F(PortraitTest, MarkUpWithoutSetGhostStartsNothing) {
  GameObject& girl = runtime->Instantiate("Girl");
  GirlManager& manager = *girl.GetComponent<GirlManager>();
  RunFrames(1);
  manager.SetEnabled(false);              // no more blinks either
  const std::size_t blinks = Routines();  // a blink may have begun in the first frame
  manager.MarkUp();
  EXPECT_FALSE(manager.isGhost);
  // Compared with the count before MarkUp rather than with 0, because a blink from the first frame
  // may still be running.
  EXPECT_EQ(Routines(), blinks);
  // Two seconds span five of the 0.4 s periods a ghost's mark toggles in, so a wrongly started
  // routine would show.
  for (int frame = 0; frame < 120; ++frame) {
    RunFrames(1);
    ASSERT_TRUE(girl.Child(0).ActiveSelf());
  }
}

TEST_F(PortraitTest, AGhostsMarkUpTogglesChildZeroEvery0_4SecondsUntilThePortraitIsHidden) {
  GameObject& girl = runtime->Instantiate("Girl");
  GirlManager& manager = *girl.GetComponent<GirlManager>();
  GameObject& mark = girl.Child(0);
  ASSERT_EQ(mark.Name(), "Mark");
  RunFrames(1);
  // SetGhost has to come before MarkUp, which starts nothing while isGhost is false.
  manager.SetGhost();
  EXPECT_TRUE(manager.isGhost);
  manager.MarkUp();
  const double started = Now();

  std::vector<double> toggles;
  bool shown = mark.ActiveSelf();
  // 130 frames are about 2.17 s: toggles fall at 0.4, 0.8, 1.2, 1.6 and 2.0 s, and the sixth, at
  // 2.4 s, is out of reach.
  for (int frame = 0; frame < 130; ++frame) {
    RunFrames(1);
    if (mark.ActiveSelf() != shown) toggles.push_back(Now() - started);
    shown = mark.ActiveSelf();
  }
  ASSERT_EQ(toggles.size(), 5u);
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    // Each toggle is measured against its multiple of 0.4 s from the start, so lateness may not
    // add up to a whole frame.
    EXPECT_GE(toggles[i], 0.4 * static_cast<double>(i + 1) - 1e-6) << i;
    EXPECT_LT(toggles[i], 0.4 * static_cast<double>(i + 1) + 1.0 / 60) << i;
  }
  EXPECT_FALSE(mark.ActiveSelf());  // an odd number of toggles

  // Hiding the portrait must end the routine, not pause it. The 30 hidden frames (0.5 s) outlast
  // one period, and the 60 after showing it again would reveal a resumed toggle.
  girl.SetActive(false);
  RunFrames(30);
  girl.SetActive(true);
  for (int frame = 0; frame < 60; ++frame) {
    RunFrames(1);
    ASSERT_FALSE(mark.ActiveSelf());
  }
}

}  // namespace
}  // namespace tov
