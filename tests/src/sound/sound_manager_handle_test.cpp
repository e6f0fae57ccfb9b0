// Sound handles: fades by the fixed time step as step routines on the sound manager,
// their callbacks, and ResetParams stopping them.
#include "src/sound/sound_manager_handle.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/routine/routine.h"
#include "tests/src/sound/sound_fixture.h"

namespace tov {
namespace {

using testing::Handle;

class SoundHandleTest : public testing::SoundManagerTest {
 protected:
  // Counts the active routines of the whole runtime, so the exact counts in these tests hold only
  // while nothing but the fades runs routines.
  std::size_t Routines() { return runtime->GetRoutines().ActiveCount(); }
  // False both for an empty reference and for one to an ended routine; tests that must tell these
  // apart also check has_value.
  bool Running(const std::optional<RoutineHandle>& routine) {
    return routine && runtime->GetRoutines().IsRunning(*routine);
  }
};

TEST_F(SoundHandleTest, FadeInAtVolume1EndsAtItsFirstStepLeavingAReferenceToAnEndedRoutine) {
  Handle* h = manager->PlayBgm("bgm_theme");
  h->FadeIn();
  EXPECT_EQ(h->volume, 1.0f);
  // The routine is already over when FadeIn returns, yet the reference stays set. A fade that ends
  // on a later frame leaves it empty, as the full fade below shows.
  EXPECT_TRUE(h->fadeInRoutine.has_value());
  EXPECT_FALSE(Running(h->fadeInRoutine));
  EXPECT_EQ(Routines(), 0u);
  h->ResetParams();  // stopping the ended routine does nothing
  EXPECT_FALSE(h->fadeInRoutine.has_value());
}

struct FadeCase {
  const char* name;
  int frameRate;
  float fadeDuration;
  // The fade time divided by the fixed step of 0.02 s: 1 s takes 50 frames, 0.5 s takes 25. At 30
  // frames per second the count is still 50, so that fade lasts about 1.67 s of clock time.
  int frames;  // from the call to the step that sets the bound
};
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class SoundFadeTest : public SoundHandleTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SoundFadeTest, AFullFadeMovesOneFixedStepPerFrameWhateverTheFrameRateAndEndsExactlyAtItsBound) {
  const FadeCase& c = GetParam();
  runtime->GetClock().SetTargetFrameRate(c.frameRate);
  RunFrames(1);
  // The volume change per step: 0.02 for a one-second fade, 0.01 for two seconds.
  const float step = (1.0f / c.fadeDuration) * Clock::cFixedDeltaTime;

  Handle* h = manager->PlayBgm("bgm_theme");
  h->fadeDuration = c.fadeDuration;
  h->volume = 0.0f;
  h->FadeIn();
  EXPECT_FLOAT_EQ(h->volume, step) << "the first step runs inside FadeIn";
  // With the step made inside FadeIn, these frames bring the count to c.frames steps and the
  // volume to about 1, but the routine still runs. It takes one more frame to set the bound
  // exactly and clear the reference.
  for (int frame = 1; frame < c.frames; ++frame) {
    float before = h->volume;
    RunFrames(1);
    ASSERT_NEAR(h->volume - before, step, 1e-5f) << "frame " << frame;
    ASSERT_TRUE(Running(h->fadeInRoutine)) << "frame " << frame;
  }
  RunFrames(1);
  EXPECT_EQ(h->volume, 1.0f);
  EXPECT_FALSE(h->fadeInRoutine.has_value());
  // The audio source takes over the handle's volume, so it is read a frame later.
  RunFrames(1);
  EXPECT_EQ(manager->GetBgmAudioSource().volume, 1.0f);

  int calls = 0;
  h->FadeOut([&] { ++calls; });
  EXPECT_FLOAT_EQ(h->volume, 1.0f - step);
  // As with the fade in, the volume is about 0 here but the fade has not ended, so the callback
  // must still wait.
  RunFrames(c.frames - 1);
  EXPECT_NEAR(h->volume, 0.0f, 1e-5f);
  EXPECT_TRUE(Running(h->fadeOutRoutine));
  EXPECT_EQ(calls, 0);
  RunFrames(1);
  EXPECT_EQ(h->volume, 0.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h->fadeOutRoutine.has_value());
  EXPECT_FALSE(h->fadeOutCallback);
  // Further frames show that the callback is not invoked again.
  RunFrames(3);
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, SoundFadeTest,
    ::testing::Values(FadeCase{"OneSecondAt60", 60, 1.0f, 50}, FadeCase{"OneSecondAt30", 30, 1.0f, 50},
                      FadeCase{"HalfASecond", 60, 0.5f, 25}, FadeCase{"TwoSeconds", 60, 2.0f, 100}),
    [](const ::testing::TestParamInfo<FadeCase>& tested) { return std::string(tested.param.name); });

TEST_F(SoundHandleTest, FadeOutAtVolume0InvokesItsCallbackOnceBeforeReturning) {
  Handle* h = manager->PlayBgm("bgm_theme");
  h->volume = 0.0f;
  int calls = 0;
  h->FadeOut([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h->fadeOutCallback);
  // As with a fade in at volume 1, the routine ended inside the call and its reference remains.
  EXPECT_TRUE(h->fadeOutRoutine.has_value());
  RunFrames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(SoundHandleTest, ASecondFadeOutReplacesTheCallbackAndBothRoutinesStepUntil0) {
  Handle* h = manager->PlayBgm("bgm_theme");
  int calls = 0;
  h->FadeOut([&] { ++calls; });
  RunFrames(1);
  h->FadeOut();
  EXPECT_FALSE(h->fadeOutCallback);
  EXPECT_EQ(Routines(), 2u);
  const float step = Clock::cFixedDeltaTime;
  // One step in the first call, one in the frame and one in the second call: 1 - 3 * 0.02 = 0.94.
  EXPECT_NEAR(h->volume, 1.0f - 3 * step, 1e-5f);
  RunFrames(1);
  EXPECT_NEAR(h->volume, 1.0f - 5 * step, 1e-5f) << "two steps per frame";

  // From 0.90 at 0.04 per frame the volume needs about 23 frames, so 30 leaves room for both
  // routines to end.
  EXPECT_LE(RunUntil([&] { return Routines() == 0; }), 30);
  EXPECT_EQ(h->volume, 0.0f);
  // The second call had no callback and dropped the first one, so reaching 0 invokes nothing.
  EXPECT_EQ(calls, 0);
}

TEST_F(SoundHandleTest, ResetParamsStopsAFadeInAndAFadeOutRunningTogether) {
  Handle* h = manager->PlayBgm("bgm_theme");
  // Starting halfway keeps both fades clear of their bounds, where one would end and leave the
  // other to move the volume alone.
  h->volume = 0.5f;
  h->FadeIn();
  h->FadeOut();  // one does not stop the other: their steps cancel out
  RunFrames(5);
  EXPECT_NEAR(h->volume, 0.5f, 1e-5f);
  EXPECT_EQ(Routines(), 2u);
  // Gives the loop and the frame values that differ from the reset ones, so that the checks below
  // can see them cleared.
  h->SetBgmLoop(1.0f, 2.0f);
  h->frame = 7;

  h->ResetParams();
  EXPECT_EQ(Routines(), 0u);
  EXPECT_FALSE(h->fadeInRoutine.has_value());
  EXPECT_FALSE(h->fadeOutRoutine.has_value());
  EXPECT_EQ(h->volume, 1.0f);
  EXPECT_EQ(h->frame, 0);
  EXPECT_FALSE(h->bgmDefine.has_value());
  EXPECT_EQ(h->index, 0) << "kept";
  EXPECT_TRUE(h->IsValid()) << "kept";
  // A routine that had outlived the reset would move the volume during these frames.
  RunFrames(3);
  EXPECT_EQ(h->volume, 1.0f);
}

TEST_F(SoundHandleTest, ANewSeOnTheChannelStopsTheFadeOfThePreviousOne) {
  Handle* h = manager->PlaySe("se_long");
  h->volume = 0.0f;
  h->FadeIn();
  RunFrames(3);
  manager->StopSe(h);
  // The rest makes sense only if the new sound gets the same handle, hence the ASSERT.
  ASSERT_EQ(manager->PlaySe("se_mid"), h);
  // Checked before any frame runs: PlaySe itself must have stopped the old fade, which had only
  // reached about 0.08.
  EXPECT_EQ(Routines(), 0u);
  RunFrames(3);
  EXPECT_EQ(h->volume, 1.0f);
  EXPECT_EQ(manager->GetSeAudioSource(h).volume, 1.0f);
}

TEST_F(SoundHandleTest, AFadeKeepsActingAfterTheSoundEndsButIsNotAppliedToTheFinishedChannel) {
  Handle* h = manager->PlaySe("se_blip");
  // The clip lasts 0.1 s, about 6 frames; RunUntil returns 61 if the handle never becomes invalid,
  // which fails the limit.
  ASSERT_LE(RunUntil([&] { return !h->IsValid(); }), 60);
  h->FadeOut();
  RunFrames(10);
  // One step inside FadeOut and one in each of the 10 frames: 1 - 11 * 0.02 = 0.78.
  EXPECT_NEAR(h->volume, 1.0f - 11 * Clock::cFixedDeltaTime, 1e-5f);
  EXPECT_EQ(manager->GetSeAudioSource(h).volume, 1.0f);
}

}  // namespace
}  // namespace tov
