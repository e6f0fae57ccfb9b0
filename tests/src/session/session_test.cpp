// Start-up: the persistent "Instance" object, the language it decides, and the frame rate
// that follows the phone's stillness.
#include "src/session/session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "src/motion/acceleration_state.h"
#include "src/sound/sound_manager.h"
#include "src/ui/reset_language.h"
#include "src/ui/scene_loader.h"
#include "tests/support/game_fixture.h"

namespace tov {
namespace {

struct LanguageCase {
  const char* name;
  SystemLanguage platform;
  // Empty means that the platform's own language decides.
  std::optional<SystemLanguage> overridden;
  Language expected;
  const char* startLabel;
};

class SessionLanguageTest : public testing::GameAssetsTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SessionLanguageTest, TheSystemLanguageDecidesTheLanguageAndTheTitleTexts) {
  const LanguageCase& c = GetParam();
  platform.SetSystemLanguage(c.platform);
  // The override has to be in place before Boot, because the session's language is checked
  // straight after it, with no frame in between.
  if (c.overridden) runtime->OverrideSystemLanguage(*c.overridden);
  runtime->Boot("Title");

  Session* session = Session::Instance();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session, runtime->Find("Instance")->GetComponent<Session>());
  EXPECT_EQ(session->Language(), c.expected);

  RunFrames(1);
  EXPECT_EQ(runtime->Find("Canvas/Buttons/0_START/Label")->GetComponent<Text>()->text, c.startLabel);
}

// The languages other than Japanese and English all give Others, which still shows the English
// start label. The two override cases pair opposite languages, so a result taken from the platform
// would fail.
INSTANTIATE_TEST_SUITE_P(
    Languages, SessionLanguageTest,
    ::testing::Values(LanguageCase{"Japanese", SystemLanguage::Japanese, {}, Language::Ja, "ゲームスタート"},
                      LanguageCase{"English", SystemLanguage::English, {}, Language::En, "Game Start"},
                      LanguageCase{"French", SystemLanguage::French, {}, Language::Others, "Game Start"},
                      LanguageCase{"Chinese", SystemLanguage::Chinese, {}, Language::Others, "Game Start"},
                      LanguageCase{"Unknown", SystemLanguage::Unknown, {}, Language::Others, "Game Start"},
                      LanguageCase{"OverrideToJapanese", SystemLanguage::English, SystemLanguage::Japanese,
                                   Language::Ja, "ゲームスタート"},
                      LanguageCase{"OverrideToEnglish", SystemLanguage::Japanese, SystemLanguage::English, Language::En,
                                   "Game Start"}),
    [](const ::testing::TestParamInfo<LanguageCase>& tested) { return std::string(tested.param.name); });

class SessionFrameRateTest : public testing::GameAssetsTest {
 protected:
  int Rate() const { return runtime->GetClock().TargetFrameRate(); }
};

// The rate should drop only when a shake has been seen and lies more than 20 s back. The first
// loop runs 1500 frames, 25 s at 60 frames per second, to pass that limit without a shake.
TEST_F(SessionFrameRateTest, StaysAt60UntilMoreThan20SecondsHavePassedSinceAShake) {
  runtime->Boot("Title");
  // Still from start-up: no shake yet, so however long it lies there the rate stays 60.
  for (int i = 0; i < 25 * 60; ++i) {
    RunFrames(1);
    ASSERT_EQ(Rate(), 60) << "frame " << i;
  }

  // One frame of length 12 among readings of about 1 is enough: the window then averages (9 + 12)
  // / 10 = 2.1, well above the 1.1 shake threshold.
  platform.SetAcceleration({12.0f, 0.0f, 0.0f});
  RunFrames(1);
  platform.SetAcceleration(InputState::cFaceUpStill);
  AccelerationState* state = AccelerationState::Instance();
  // Starts at 1 because the spike's own frame has already run.
  int frames = 1;
  float lastStill = 0.0f;
  // Steps one frame at a time so that the change is caught on the frame where it happens. While
  // the rate is still 60, the time since the shake must not have passed 20 s; the frame limit
  // keeps a rate that never drops from looping forever.
  while (Rate() == 60) {
    ASSERT_LE(state->StaidlyTime(), 20.0f);
    ASSERT_LT(frames, 2000) << "the rate never dropped";
    lastStill = state->StaidlyTime();
    RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(Rate(), 30);
  EXPECT_GT(state->StaidlyTime(), 20.0f);
  // The last frame still at 60 must lie within one and a half frames of the limit, above 19.975 s,
  // so a drop that comes too early fails here.
  EXPECT_GT(lastStill, 20.0f - 1.5f / 60.0f);
  // The spike stays in the 10-frame window, then 20 s at 60 frames per second.
  EXPECT_NEAR(frames, 10 + 20 * 60, 2);

  // The idle rate must hold, not just appear for one frame, before a new shake ends it.
  RunFrames(30);
  EXPECT_EQ(Rate(), 30);
  platform.SetAcceleration({0.0f, 12.0f, 0.0f});
  // Allows a second frame for the new spike to get through the window average to the frame rate.
  RunFrames(2);
  EXPECT_EQ(Rate(), 60);
}

// Pins the comparison as strict, which needs float times that are exact: 25 - 5 gives 20 with no
// rounding.
TEST_F(SessionFrameRateTest, ExactlyTwentySecondsSinceTheShakeIsNotYetIdle) {
  runtime->Boot("Title");
  RunFrames(25 * 60);
  // The next frame starts at 25 s exactly; its shake then lies exactly 20 s back.
  testing::SetField(*AccelerationState::Instance(), "lastShookTime", 5.0f);
  // The phone lies still, so this frame records no shake that would replace the time just set.
  RunFrames(1);
  ASSERT_EQ(runtime->GetClock().Now(), 25.0f);
  ASSERT_EQ(AccelerationState::Instance()->StaidlyTime(), 20.0f);
  EXPECT_EQ(Rate(), 60);
  // One frame later the shake lies about 20.017 s back, which is past the limit.
  RunFrames(1);
  EXPECT_EQ(Rate(), 30);
}

class SessionLifetimeTest : public testing::GameRunTest {};

TEST_F(SessionLifetimeTest, ScenesComeAndGoAroundOneInstanceObjectWithItsFiveComponents) {
  Boot(SystemLanguage::English);
  Session* session = Session::Instance();
  ASSERT_NE(session, nullptr);
  // An ASSERT that fails in here leaves the lambda, not the test, so the later checks still run;
  // the trace tells which stage failed.
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<GameObject*> found;
    // Searches every object by name instead of using Find, which returns a single object and would
    // hide a second "Instance".
    runtime->VisitAll([&](GameObject& o) {
      if (o.Name() == "Instance") found.push_back(&o);
    });
    ASSERT_EQ(found.size(), 1u);
    GameObject& instance = *found[0];
    EXPECT_TRUE(instance.IsPersistent());
    // The sound manager's 17 channels are audio sources on the same object.
    std::vector<std::string> types;
    int channels = 0;
    for (std::size_t i = 0; i < instance.ComponentCount(); ++i) {
      const std::string& type = instance.ComponentAt(i).Type().name;
      if (type == "AudioSource") {
        ++channels;
      } else {
        types.push_back(type);
      }
    }
    // Compares the order as well as the set, since the types are collected in component order.
    EXPECT_EQ(types, (std::vector<std::string>{"Session", "SceneLoader", "SoundManager", "ResetLanguage",
                                               "AccelerationState"}));
    EXPECT_EQ(channels, 17);
    // The same address as after start-up shows that the session survived the scene change and was
    // not created anew.
    EXPECT_EQ(Session::Instance(), session);
    EXPECT_EQ(&SceneLoader::Instance()->GetGameObject(), &instance);
    EXPECT_EQ(&SoundManager::Instance()->GetGameObject(), &instance);
    EXPECT_EQ(&ResetLanguage::Instance()->GetGameObject(), &instance);
    EXPECT_EQ(&AccelerationState::Instance()->GetGameObject(), &instance);
  };
  check("after start-up");

  SceneLoader::Instance()->LoadMainGame();
  // The load is not complete when the call returns, so the frames must run before the scene is
  // looked at.
  RunFrames(31);
  ASSERT_EQ(runtime->GetSceneName(), "MainGame");
  check("in the main game");

  // Loads the scene that is already running. Its name would be the same with or without a reload,
  // so it is not asserted here.
  SceneLoader::Instance()->LoadMainGame();
  RunFrames(31);
  check("after restarting the main game");

  SceneLoader::Instance()->LoadTitle();
  RunFrames(31);
  ASSERT_EQ(runtime->GetSceneName(), "Title");
  check("back at the title");
}

}  // namespace
}  // namespace tov
