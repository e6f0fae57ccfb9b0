// The sound manager as the session makes it: on the persistent "Instance" object, with its
// channels, before the first frame.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "src/sound/sound_manager.h"
#include "tests/support/game_fixture.h"

namespace tov {
namespace {

// Checks the manager in a fully started game: booting must put it on a persistent object with all
// its channels, and a scene change must leave both as they were.
class SoundStartupTest : public testing::GameRunTest {};

TEST_F(SoundStartupTest, AfterBootTheInstanceObjectCarriesTheManagerAndItsSeventeenChannels) {
  Boot(SystemLanguage::English);
  GameObject* instance = runtime->Find("Instance");
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->IsPersistent());
  SoundManager* manager = instance->GetComponent<SoundManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_EQ(instance->GetComponents<AudioSource>().size(), 17u);
  // GetComponent gives the first match, so the BGM source has to be added before the 16 SE
  // channels.
  EXPECT_EQ(&manager->GetBgmAudioSource(), instance->GetComponent<AudioSource>());
  EXPECT_TRUE(testing::Logged("se volume : 1"));
  EXPECT_TRUE(testing::Logged("bgm volume : 1"));

  // The frames let the scene change take place. The same manager must remain, and its channels
  // must not be added a second time.
  runtime->LoadScene("MainGame");
  RunFrames(2);
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_EQ(runtime->Find("Instance")->GetComponents<AudioSource>().size(), 17u);
}

class SoundGameAssetsTest : public testing::GameAssetsTest {};

// Uses the game's own assets instead of generated clips. A missing or renamed file, or one in the
// wrong folder, makes the lookup throw, and the clip's name is shown.
TEST_F(SoundGameAssetsTest, EveryClipTheGamePlaysIsLoadedFromItsFolder) {
  runtime->Boot("Title");
  SoundManager* manager = SoundManager::Instance();
  ASSERT_NE(manager, nullptr);
  for (const char* name : {"Tovenra_Powaowa", "Tovenra_Chari", "Tovenra_change", "Tovenra_answer", "Tovenra_Howanmp3"})
    EXPECT_NO_THROW(manager->GetSeIndex(name)) << name;
  for (const char* name : {"Tovenra_wait", "tovenrabgm"}) EXPECT_NO_THROW(manager->GetBgmIndex(name)) << name;
}

}  // namespace
}  // namespace tov
