// Saving the player's sound settings where the disk says no: a configuration folder that
// cannot be made, and a disk that fills up part way through the write. The save is logged
// and refused, the previous file stays as it was, and the next start reads the previous
// values back into the sound manager.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/prefs/prefs.h"
#include "tests/src/sound/sound_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

class PrefsFaultTest : public testing::SoundManagerTest {
 protected:
  PrefsFaultTest() : home(testing::TestTempDir("tovenra-prefs")) {
    fs::remove_all(home);
    fs::create_directories(home);
  }
  ~PrefsFaultTest() override {
    EndRun();  // its last save goes before the folder does
    fs::permissions(home, fs::perms::owner_all);
    fs::remove_all(home);
  }

  // A run whose platform keeps the preferences in `file`, with its sound manager made.
  void StartRun(const fs::path& file) {
    EndRun();
    platform.SetPrefsFile(file);
    runtime = std::make_unique<Runtime>(platform, assets);
    manager = &CreateManager();
  }
  // The run ends, saving its preferences once more.
  void EndRun() {
    manager = nullptr;
    runtime.reset();
  }

  void SaveVolumes(float se, float bgm) {
    manager->Volume(SoundVolume{bgm, se, false});
    manager->Save();
    runtime->GetPrefs().Save();
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path home;
};

TEST_F(PrefsFaultTest, AConfigurationFolderThatCannotBeMadeIsLoggedAndTheValuesStayForTheRun) {
  const fs::path file = home / "config" / "tovenra" / "preferences.json";
  StartRun(file);
  ::chmod(home.c_str(), 0555);
  // Root may write anywhere, so as root the save runs under another user for a moment.
  if (::geteuid() == 0) {
    ASSERT_EQ(::seteuid(65534), 0);
  }
  Log::Clear();
  SaveVolumes(0.25f, 0.5f);
  if (::getuid() == 0) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  ::chmod(home.c_str(), 0755);

  EXPECT_FALSE(fs::exists(file.parent_path()));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find(file.string() + " was not saved (the folder cannot be made"), std::string::npos)
      << Log::Lines()[0];
  EXPECT_FLOAT_EQ(runtime->GetPrefs().GetFloat(SoundManager::cSaveSeVolumeKey, 1.0f), 0.25f)
      << "kept for the rest of the run";

  runtime->GetPrefs().Save();  // the folder can be made now, and the pending values go through
  StartRun(file);
  EXPECT_FLOAT_EQ(manager->Volume().se, 0.25f);
}

TEST_F(PrefsFaultTest, ADiskFillingUpMidSaveLeavesThePreviousValuesForTheNextStart) {
  const fs::path file = home / "preferences.json";
  StartRun(file);
  SaveVolumes(0.25f, 0.5f);
  const std::string before = Read(file);
  ASSERT_FALSE(before.empty());

  // A file-size limit fails the write the way a full disk does, part way through.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t previous = limit.rlim_cur;
  limit.rlim_cur = 24;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  Log::Clear();
  SaveVolumes(0.75f, 1.0f);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("the previous file is kept"), std::string::npos) << Log::Lines()[0];
  EXPECT_EQ(Read(file), before);
  EndRun();  // the disk is still full as the run ends, so its last save fails too
  limit.rlim_cur = previous;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(Read(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1) << "no partial file is left";

  // The next start: the store is read again and the manager takes the previous values.
  StartRun(file);
  EXPECT_FLOAT_EQ(manager->Volume().se, 0.25f);
  EXPECT_FLOAT_EQ(manager->Volume().bgm, 0.5f);
}

}  // namespace
}  // namespace tov
