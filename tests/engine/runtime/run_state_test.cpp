// What belongs to a run: its launch options and its preferences. A second run in the same
// process starts without the first one's; preferences kept in a file are saved as the run
// ends and read by the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/prefs/prefs.h"
#include "engine/runtime/launch_options.h"
#include "engine/runtime/runtime.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

class RunStateTest : public testing::RuntimeTest {
 protected:
  void StartNextRun() {
    runtime.reset();
    runtime = std::make_unique<Runtime>(platform, assets);
  }
};

TEST_F(RunStateTest, ASecondRunSeesNoneOfTheFirstRunsLaunchOptionsOrPreferences) {
  LaunchOptions options;
  options.Set("card", "7");
  options.Set("card", "10");  // the later value stands
  runtime->SetLaunchOptions(options);
  runtime->GetPrefs().SetInt("SoundManagerDataMuteKey", 1);
  EXPECT_EQ(runtime->GetLaunchOptions().Get("card"), "10");
  EXPECT_EQ(runtime->GetLaunchOptions().Get("gender"), std::nullopt);

  StartNextRun();
  EXPECT_EQ(runtime->GetLaunchOptions().Get("card"), std::nullopt);
  EXPECT_FALSE(runtime->GetPrefs().HasKey("SoundManagerDataMuteKey"));
  EXPECT_EQ(runtime->GetPrefs().StoreName(), "memory");
}

TEST_F(RunStateTest, PreferencesInThePlatformsFileAreSavedAsTheRunEnds) {
  const std::filesystem::path file = assets / "config" / "preferences.json";
  platform.SetPrefsFile(file);
  StartNextRun();
  EXPECT_EQ(runtime->GetPrefs().StoreName(), file.string());
  runtime->GetPrefs().SetFloat("SoundManagerDataSeVolumeKey", 0.5f);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the run ends";

  StartNextRun();
  EXPECT_EQ(runtime->GetPrefs().GetFloat("SoundManagerDataSeVolumeKey", 1.0f), 0.5f);
  EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace tov
