// The distortion: how shaking, stillness and the reveal move shookValue, what the twist,
// the shaker and the waiting music are given, and Reset.
#include "src/game/mind_image_filter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "src/sound/sound_manager_handle.h"
#include "tests/src/game/round_fixture.h"

namespace tov {
namespace {

// Scales per-second rates to one frame: a climb of 5 per second becomes about 0.083 a frame.
constexpr float cFrame = 1.0f / 60.0f;

class MindImageFilterTest : public testing::RoundTest {
 protected:
  // The two effect accessors dereference filter unchecked, so a test must call LoadFilter first;
  // until then the pointer is null.
  Twist& TwistOf() const { return *filter->GetGameObject().GetComponent<Twist>(); }
  Shaker& ShakerOf() const { return *filter->GetGameObject().GetComponent<Shaker>(); }
  const AccelerationState& Motion() const { return *AccelerationState::Instance(); }
};

TEST_F(MindImageFilterTest, StartsTheWaitingMusicAtFullHandleVolume) {
  LoadFilter();
  RunFrames(2);
  ASSERT_NE(filter->bgmHandle, nullptr);
  // Compared by address: the filter has to hold the sound manager's own handle, as a copy would
  // take the volume changes elsewhere.
  EXPECT_EQ(filter->bgmHandle, &sound->GetBgmHandle());
  EXPECT_EQ(sound->GetBgmAudioSource().Clip()->Name(), "Tovenra_wait");
  EXPECT_TRUE(sound->IsBgmPlaying());
  EXPECT_FLOAT_EQ(filter->bgmHandle->volume, 1.0f);
  EXPECT_FLOAT_EQ(filter->shookValue, 100.0f);
}

TEST_F(MindImageFilterTest, AShakeOf2GClearsBy8PerSecondThenSnapsToTheLimit) {
  platform.SetAcceleration(testing::Shaking(2.0f));
  LoadFilter();
  RunFrames(1);
  const float start = filter->shookValue;
  RunFrames(60);
  EXPECT_NEAR(start - filter->shookValue, 8.0f, 1e-3f);
  EXPECT_LT(filter->bgmHandle->volume, 0.0f);  // -0.04 a frame, stopping below 0
  EXPECT_GT(filter->bgmHandle->volume, -0.04f);
  EXPECT_GT(PlayingSe("Tovenra_Howanmp3"), 1);  // a new copy requested each frame
  // The twist is given shookValue as it stood before this frame's decrease, so one step of 8/60 is
  // added back before scaling by 0.001.
  EXPECT_FLOAT_EQ(TwistOf().val3, filter->shookValue * 0.001f + 8.0f / 60.0f * 0.001f);
  // val3 and rand share a fixed sum: at a value of 100 they would be 0.1 and 0.05.
  EXPECT_FLOAT_EQ(TwistOf().val3 + TwistOf().rand, 0.15f);

  // The 61 frames already run are counted in. Falling from 100 to 30 at 8 per second takes 70 / 8
  // = 8.75 s, or 525 frames.
  const int frames = 61 + RunUntil([&] { return filter->shookValue <= 30.0f; });
  EXPECT_NEAR(frames, 8.75 * 60, 2);
  RunFrames(1);
  EXPECT_FLOAT_EQ(ShakerOf().blur_vec_x, 0.0f);
  EXPECT_FLOAT_EQ(ShakerOf().blur_vec_y, 0.0f);

  const int total = frames + 1 + RunUntil([&] { return filter->shookValue <= 0.0f; });
  EXPECT_NEAR(total, 12.5 * 60, 2);
  // Float rounding over some 750 steps decides whether the value lands on 0 or just past it. A
  // negative value does not count as the limit, so that case needs one more frame.
  if (filter->shookValue < 0.0f) {
    // One frame's step below 0: the twist takes its floor, and the next unstill frame snaps to 0.
    EXPECT_FALSE(filter->IsOnLimit());
    RunFrames(1);
    EXPECT_FLOAT_EQ(TwistOf().val3, 0.0001f);
    EXPECT_FLOAT_EQ(TwistOf().rand, 0.15f - 0.0001f);
  }
  EXPECT_EQ(filter->shookValue, 0.0f);
  EXPECT_TRUE(filter->IsOnLimit());
}

// Readings that move nothing but the twist's timer.
TEST_F(MindImageFilterTest, NoHardShakeAndNoLongStillnessLeaveTheValueAlone) {
  struct Case {
    const char* what;
    glm::vec3 reading;
  };
  for (const Case& c :
       {Case{"an average of exactly 1.5", testing::Shaking(1.5f)}, Case{"gentle movement", testing::Shaking(1.3f)},
        Case{"face up and still, never shaken", testing::cFaceUpStill}}) {
    SCOPED_TRACE(c.what);
    platform.SetAcceleration(c.reading);
    // Loading again gives each case a new filter at 100, while the acceleration state lives on
    // with the persistent Instance.
    LoadFilter();
    RunFrames(2);
    const float timer = TwistOf().timer;
    RunFrames(120);
    // Value and volume already stand at their tops, so even stillness long enough to raise them
    // shows no change here.
    EXPECT_EQ(filter->shookValue, 100.0f);
    EXPECT_FLOAT_EQ(filter->bgmHandle->volume, 1.0f);
    EXPECT_NEAR(TwistOf().timer - timer, 120 * cFrame * 0.08f, 1e-4f);
    EXPECT_EQ(PlayingSe("Tovenra_Howanmp3"), 0);
  }
}

TEST_F(MindImageFilterTest, FaceUpStillnessRaisesTheValueOnlyAfterMoreThanOneAndAHalfSeconds) {
  platform.SetAcceleration(testing::Shaking(2.0f));
  LoadFilter();
  // One second at 2 G brings the value to about 92 and the volume to just below 0, which leaves
  // both room to climb.
  RunFrames(60);
  platform.SetAcceleration(testing::cFaceUpStill);
  int heldFrames = 0;
  int risingFrames = 0;
  // 240 frames cover the 90 held ones, then about 8 / 5 = 1.6 s (96 frames) for the value and some
  // 100 steps of 0.01 for the volume.
  for (int i = 0; i < 240; ++i) {
    const float before = filter->shookValue;
    const float volumeBefore = filter->bgmHandle->volume;
    RunFrames(1);
    // Right after the shaking the state does not yet report stillness; such frames belong to
    // neither count.
    if (!Motion().IsStaidly()) continue;
    if (Motion().StaidlyTime() > 1.5f) {
      ++risingFrames;
      // Each climbs while below its top, and may overshoot it by less than one step.
      EXPECT_NEAR(filter->shookValue - before, before < 100.0f ? cFrame * 5.0f : 0.0f, 1e-4f);
      EXPECT_NEAR(filter->bgmHandle->volume - volumeBefore, volumeBefore < 1.0f ? 0.01f : 0.0f, 1e-6f);
    } else {
      ++heldFrames;
      EXPECT_EQ(filter->shookValue, before);
      EXPECT_EQ(filter->bgmHandle->volume, volumeBefore);
    }
  }
  EXPECT_GT(heldFrames, 60);
  EXPECT_GT(risingFrames, 60);
  EXPECT_GE(filter->shookValue, 100.0f);
  EXPECT_LT(filter->shookValue, 100.0f + cFrame * 5.0f);
  EXPECT_GE(filter->bgmHandle->volume, 1.0f);
  EXPECT_LT(filter->bgmHandle->volume, 1.01f);
}

TEST_F(MindImageFilterTest, AfterShowFaceTheValueDecaysToZeroWithoutReachingTheLimitUntilReset) {
  // 1.3 G neither clears the value nor counts as still, so the changes below come from the reveal
  // alone.
  platform.SetAcceleration(testing::Shaking(1.3f));
  LoadFilter();
  RunFrames(2);
  filter->ShowFace();
  EXPECT_TRUE(filter->isShowFace);
  EXPECT_EQ(PlayingSe("Tovenra_answer"), 1);
  const float timer = TwistOf().timer;
  RunFrames(1);
  EXPECT_NEAR(filter->shookValue, 98.0f, 1e-3f);
  const int frames = 1 + RunUntil([&] { return filter->shookValue == 0.0f; });
  // 342 frames fit a loss of 2% a frame with a cut to 0 just under 0.1: 100 * 0.98^342 is about
  // 0.0998. A constant 2 a frame would need only 50.
  EXPECT_NEAR(frames, 342, 1);
  RunFrames(5);
  EXPECT_EQ(filter->shookValue, 0.0f);
  // Zero reached by shaking is the limit, but zero reached by the reveal is not.
  EXPECT_FALSE(filter->IsOnLimit());
  EXPECT_EQ(TwistOf().timer, timer);

  // An arbitrary volume that shows when the music is restored: still 0.3 after 119 frames, back at
  // 1.0 after 121, so about two seconds after Reset.
  filter->bgmHandle->volume = 0.3f;
  filter->Reset();
  EXPECT_FALSE(filter->isShowFace);
  EXPECT_EQ(filter->shookValue, 100.0f);
  EXPECT_FALSE(filter->IsOnLimit());
  RunFrames(119);
  EXPECT_FLOAT_EQ(filter->bgmHandle->volume, 0.3f);
  EXPECT_GT(TwistOf().timer, timer);
  RunFrames(2);
  EXPECT_FLOAT_EQ(filter->bgmHandle->volume, 1.0f);
}

}  // namespace
}  // namespace tov
