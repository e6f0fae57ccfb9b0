// A browser tab hidden for half a minute and shown again, a debugger pause, a stalled
// device: the frame after the gap counts as one long frame, not as the whole gap, so the
// game clock does not jump, timers and intervals do not all fire at once, and fades (of the
// picture and of the sound) go on from where they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/random/random.h"
#include "engine/rx/rx.h"
#include "engine/ui/button.h"
#include "src/sound/sound_manager_handle.h"
#include "tests/src/game/round_fixture.h"
#include "tests/src/sound/sound_fixture.h"

namespace tov {
namespace {

constexpr double cHiddenSeconds = 30.0;

using LongFrameTest = testing::RuntimeTest;

TEST_F(LongFrameTest, AGapCountsAsOneLongFrameSoTimersAndIntervalsDoNotFireAtOnce) {
  GameObject& owner = runtime->CreateObject("Owner");
  Component& anchor = owner.AddComponent<Button>();
  int ticks = 0;
  bool timerFired = false;
  Rx::Interval(0.5).Subscribe([&](std::int64_t) { ++ticks; }).AddTo(anchor);
  Rx::Timer(2.0).Subscribe([&](std::int64_t) { timerFired = true; }).AddTo(anchor);
  RunFrames(61);  // up to 1 s
  ASSERT_EQ(ticks, 2);

  const double before = runtime->GetClock().NowPrecise();
  platform.StallNextFrame(cHiddenSeconds);
  RunFrames(1);
  EXPECT_DOUBLE_EQ(runtime->GetClock().NowPrecise() - before, Clock::cMaxDeltaTime);
  EXPECT_EQ(ticks, 2) << "the next tick is due at 1.5 s";
  EXPECT_FALSE(timerFired);

  // Then the schedule goes on as if the gap had been a quarter of a second.
  RunFrames(15);  // 1.5 s
  EXPECT_EQ(ticks, 3);
  RunFrames(30);
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(timerFired);

  // Negative or NaN gaps from a broken timer count as nothing; a frame of the target rate
  // longer than the cap still counts whole.
  platform.StallNextFrame(-5.0);
  const double atNegative = runtime->GetClock().NowPrecise();
  RunFrames(1);
  EXPECT_NEAR(runtime->GetClock().NowPrecise() - atNegative, 1.0 / 60, 1e-12);
  Clock clock;
  clock.Advance(0.0);
  clock.Advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(clock.NowPrecise(), 0.0);
  clock.SetTargetFrameRate(2);
  clock.Advance(cHiddenSeconds);
  EXPECT_EQ(clock.NowPrecise(), 0.5);
}

class HiddenMidFadeTest : public testing::RoundTest {
 protected:
  HiddenMidFadeTest() {
    Random::Seed(5);
    LoadRound();
    RunFrames(1);
  }
};

TEST_F(HiddenMidFadeTest, TheWhiteFadeAndTheRecoveryTimerGoOnFromWhereTheyWere) {
  CheckAnswer();
  ASSERT_TRUE(Click("Failure"));
  RunFrames(1);
  platform.SetAcceleration(testing::Shaking(4.0f));
  ASSERT_LE(RunUntil([&] { return Shown("White") && WhiteAlpha() > 0.25f; }, 120), 120);
  const float alpha = WhiteAlpha();
  const State state = round->state;

  platform.StallNextFrame(cHiddenSeconds);
  RunFrames(1);
  EXPECT_NEAR(WhiteAlpha(), alpha + MainGameManager::cFadeStep, 1e-6f) << "one step of the fade, not the rest of it";
  EXPECT_EQ(round->state, state);

  // The recovery still waits its 2.5 s (less the quarter second the gap counted for).
  const int frames = RunUntil([&] { return round->state == State::Shake; });
  EXPECT_GT(frames, 2.0 * 60);
  platform.SetAcceleration(testing::cFaceUpStill);
  ASSERT_LE(RunUntil([&] { return !round->isFading2 && Shown("Check"); }, 600), 600);
  EXPECT_FALSE(Shown("White"));
}

using HiddenMidSoundFadeTest = testing::SoundManagerTest;

TEST_F(HiddenMidSoundFadeTest, AMusicFadeMovesOneStepAcrossTheGapAndEndsOnce) {
  testing::Handle* music = manager->PlayBgm("bgm_theme");
  int ended = 0;
  music->FadeOut([&] { ++ended; });
  RunFrames(20);
  const float volume = music->volume;
  ASSERT_GT(volume, 0.3f);

  platform.StallNextFrame(cHiddenSeconds);
  RunFrames(1);
  // One fixed step of a one-second fade.
  EXPECT_NEAR(music->volume, volume - Clock::cFixedDeltaTime / music->fadeDuration, 1e-6f);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(manager->IsBgmPlaying());

  EXPECT_LE(RunUntil([&] { return ended == 1; }, 60), 60);
  RunFrames(5);
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace tov
