/*
 * Exercises typed preferences, first in memory alone and then backed by a JSON file. Setters
 * change memory and Save writes the file, so opening a second Prefs over the same path shows what
 * a later run would read. A broken file or a failed save must leave exactly one log line naming
 * the file, which is why the log is captured and cleared before the step being judged. The default
 * path is checked apart from this, through environment variables alone.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "engine/log/log.h"
#include "engine/prefs/prefs_storage.h"
#include "tests/support/temp_dir.h"

namespace tov {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() {
    Log::SetCapture(true);
    Log::Clear();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~PrefsTest() override { std::filesystem::remove_all(dir); }

  // What a run over `file` starts with.
  static std::unique_ptr<Prefs> Open(const std::filesystem::path& file) {
    // Each call makes new storage and a new Prefs, so two of them share nothing but the file.
    return std::make_unique<Prefs>(MakeFilePrefsStorage(file));
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::size_t FilesIn(const std::filesystem::path& folder) const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
  }

  const std::filesystem::path dir = tov::testing::TestTempDir("tovenra-prefs");
  // Built from dir, so it must be declared after it: members are initialised in the order of
  // declaration. The fixture does not create the config folder, so a first save has to work
  // without it.
  const std::filesystem::path file = dir / "config" / "preferences.json";
};

TEST_F(PrefsTest, AbsentKeysReadAsTheDefaultAndKindsStayApart) {
  Prefs prefs;
  EXPECT_EQ(prefs.GetInt("SoundManagerDataMuteKey", 0), 0);
  EXPECT_EQ(prefs.GetFloat("SoundManagerDataSeVolumeKey", 1.0f), 1.0f);
  EXPECT_FALSE(prefs.HasKey("SoundManagerDataMuteKey"));
  prefs.SetInt("mute", 2);
  prefs.SetFloat("volume", 0.5f);
  EXPECT_EQ(prefs.GetInt("mute", 0), 2);
  EXPECT_EQ(prefs.GetFloat("mute", -1.0f), -1.0f);  // an integer is not read as a float
  EXPECT_EQ(prefs.GetInt("volume", -1), -1);
  prefs.SetFloat("mute", 1.0f);  // setting replaces the kind
  EXPECT_EQ(prefs.GetFloat("mute", 0.0f), 1.0f);
  prefs.DeleteKey("mute");
  EXPECT_FALSE(prefs.HasKey("mute"));
  EXPECT_TRUE(prefs.HasKey("volume"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("volume"));
  prefs.Save();  // memory: nothing to write, nothing logged
  EXPECT_EQ(prefs.StoreName(), "memory");
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefsTest, ValuesRoundTripThroughAFile) {
  auto prefs = Open(file);
  EXPECT_FALSE(prefs->HasKey("a"));  // no file yet: no values, no complaint
  prefs->SetInt("a", -7);
  prefs->SetInt("big", 2147483647);
  // 0.1 has no exact binary form, so the file must carry enough digits to give back the very same
  // float.
  prefs->SetFloat("tenth", 0.1f);
  prefs->SetFloat("one", 1.0f);
  prefs->Save();
  prefs->SetInt("unsaved", 1);
  // The new Prefs is constructed before the assignment destroys the old one.
  prefs = Open(file);
  EXPECT_EQ(prefs->GetInt("a", 0), -7);
  EXPECT_EQ(prefs->GetInt("big", 0), 2147483647);
  EXPECT_EQ(prefs->GetFloat("tenth", 0.0f), 0.1f);
  EXPECT_EQ(prefs->GetFloat("one", 0.0f), 1.0f);
  EXPECT_EQ(prefs->GetInt("one", 5), 5);  // still a float after the trip
  EXPECT_FALSE(prefs->HasKey("unsaved"));
  EXPECT_EQ(FilesIn(file.parent_path()), 1u);  // no temporary file left behind
  EXPECT_EQ(prefs->StoreName(), file.string());
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefsTest, ACorruptFileReadsAsDefaultsWithAWarning) {
  // The cases run from text that is not JSON, through a wrong top level, to values their section
  // cannot hold: 1.5 is no integer and 99999999999 does not fit in 32 bits. The last two are an
  // unknown section and a section that is not an object.
  const char* texts[] = {"{not json",
                         "[1, 2]",
                         R"({"int": {"a": 1.5}})",
                         R"({"int": {"a": 99999999999}})",
                         R"({"float": {"a": "loud"}})",
                         R"({"float": {"a": 0.51e39}})",  // beyond a float (found by fuzzing)
                         R"({"colour": {}})",
                         R"({"int": 3})"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Log::Clear();
    // An output stream does not create folders, and on the first pass this one does not exist yet.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc) << text;
    // Several of the texts are valid JSON with an "a" in them, so this also shows that a bad value
    // is dropped, not rounded or clamped.
    EXPECT_FALSE(Open(file)->HasKey("a"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find(file.string()), std::string::npos) << Log::Lines()[0];
  }
}

// The failures a save can meet. Each makes writing in the folder fail and undoes it.
struct WriteFailure {
  const char* name;
  // Runs just before the save. Whatever it changes reaches beyond the folder to the whole process,
  // so end must follow before the results are read.
  std::function<void(const std::filesystem::path& folder)> start;
  std::function<void(const std::filesystem::path& folder)> end;
};

TEST_F(PrefsTest, AFailedSaveKeepsThePreviousFileAndTriesAgainLater) {
  const WriteFailure failures[] = {
      // Root may write anywhere, so as root the save runs under another user for a moment.
      {"unwritable folder",
       [](const std::filesystem::path& folder) {
         ::chmod(folder.c_str(), 0555);
         // The mode is changed first, because after the switch the process no longer owns the
         // folder and could not change it.
         if (::geteuid() == 0) {
           ASSERT_EQ(::seteuid(65534), 0);
         }
       },
       [](const std::filesystem::path& folder) {
         // This asks for the real user, which is still root while the effective one is 65534. The
         // switch back comes before chmod for the same reason of ownership.
         if (::getuid() == 0) {
           ASSERT_EQ(::seteuid(0), 0);
         }
         ::chmod(folder.c_str(), 0755);
       }},
      // A file-size limit fails writes the way a full disk does, part way through.
      {"full disk",
       [](const std::filesystem::path&) {
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         // The key added before the failing save is by itself longer than 16 bytes, so the new
         // text cannot fit.
         limit.rlim_cur = 16;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       [](const std::filesystem::path&) {
         rlimit limit{};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         // Raising the soft limit as far as the hard one needs no privilege.
         limit.rlim_cur = limit.rlim_max;
         ::setrlimit(RLIMIT_FSIZE, &limit);
         std::signal(SIGXFSZ, SIG_DFL);
       }},
  };
  for (const WriteFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    // Each failure starts without a folder, so the file counted below can only come from this
    // pass.
    std::filesystem::remove_all(file.parent_path());
    auto prefs = Open(file);
    prefs->SetFloat("SoundManagerDataBgmVolumeKey", 0.25f);
    prefs->Save();
    // The exact bytes are kept, so even a rewrite with equal values but another layout would be
    // noticed.
    const std::string before = Read(file);
    Log::Clear();

    prefs->SetFloat("SoundManagerDataBgmVolumeKey", 0.75f);
    prefs->SetInt("a key long enough to pass the size limit", 1);
    failure.start(file.parent_path());
    prefs->Save();
    failure.end(file.parent_path());

    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(FilesIn(file.parent_path()), 1u);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find(file.string()), std::string::npos) << Log::Lines()[0];
    EXPECT_EQ(prefs->GetFloat("SoundManagerDataBgmVolumeKey", 0.0f), 0.75f);  // still in memory

    prefs->Save();  // the change is still pending, and now goes through
    EXPECT_EQ(Open(file)->GetFloat("SoundManagerDataBgmVolumeKey", 0.0f), 0.75f);
  }
}

TEST_F(PrefsTest, TheDesktopFileFollowsTheXdgRules) {
  struct Env {
    const char* name;
    std::optional<std::string> saved;
  };
  // An empty optional means the variable was not set, which differs from being set to an empty
  // string; the last line needs this to restore it.
  Env env[] = {{"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
  for (Env& e : env)
    if (const char* v = std::getenv(e.name)) e.saved = v;
  // A null xdg or home means the variable is unset for that case.
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/cfg", "/home/p", "/cfg/tovenra/preferences.json"},
      {"relative/cfg", "/home/p", "/home/p/.config/tovenra/preferences.json"},  // XDG ignores relative paths
      {nullptr, "/home/p", "/home/p/.config/tovenra/preferences.json"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    // EXPECT, not ASSERT: a failed ASSERT would return here and leave the changed environment to
    // the tests that follow.
    EXPECT_EQ(Prefs::DefaultFile().string(), c.expected);
  }
  for (Env& e : env) e.saved ? ::setenv(e.name, e.saved->c_str(), 1) : ::unsetenv(e.name);
}

}  // namespace
}  // namespace tov
