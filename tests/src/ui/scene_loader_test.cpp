// Delayed scene changes, the three outbound addresses and the link settings they are built
// from.
#include "src/ui/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/local_site.h"
#include "engine/scene/game_object.h"
#include "src/ui/link_settings.h"
#include "tests/support/game_fixture.h"

namespace tov {
namespace {

using testing::cCardSheetId;
using testing::cCardSheetOrigin;
using testing::cShopOrigin;

// Most tests here put their settings and scenes in the asset folder, boot the runtime on a chosen
// system language and act through the loader singleton. They then read the outcome from the
// headless runtime: the opened addresses in order, the shown scene's name and the captured log.
// Settings have to be written before Boot, and a later WriteAsset to the same path replaces what
// the fixture wrote. Delays are counted in frames of a sixtieth of a second, so 30 frames make the
// half second before a scene change. The LinkSettings test needs no runtime and parses its text
// directly.
class SceneLoaderTest : public testing::GameRunTest {
 protected:
  SceneLoader& Loader() { return *SceneLoader::Instance(); }
  // Needs at least one opened address, because back() on an empty list is undefined. The tests
  // that assert the list's size first stop there instead of reading past it.
  const std::string& LastUrl() const { return runtime->GetOpenedUrls().back(); }
};

// The platform reports `system` before the boot, `forced` replaces the session's choice after it,
// and `suffix` is the expected tail of the rules address.
struct RuleCase {
  const char* name;
  SystemLanguage system;
  std::optional<Language> forced;
  const char* suffix;
};

class RuleLinkTest : public SceneLoaderTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleLinkTest, TheRulesPageIsInJapaneseOnlyForJapanese) {
  const RuleCase& c = GetParam();
  Boot(c.system);
  // Follows Boot because it writes into the live session. The link is requested afterwards, so the
  // case passes only if the address is formed from the language at that moment.
  if (c.forced) testing::ForceLanguage(*Session::Instance(), *c.forced);
  Loader().AccessRule();
  ASSERT_EQ(runtime->GetOpenedUrls().size(), 1u);
  EXPECT_EQ(LastUrl(), std::string(cShopOrigin) + "/blogs/rules/tovenra-" + c.suffix);
}

// NotSet runs on a Japanese system on purpose: without the forced value it would give "ja", so
// "en" shows that the session's language decides and that NotSet counts as not Japanese.
INSTANTIATE_TEST_SUITE_P(Languages, RuleLinkTest,
                         ::testing::Values(RuleCase{"Ja", SystemLanguage::Japanese, {}, "ja"},
                                           RuleCase{"En", SystemLanguage::English, {}, "en"},
                                           RuleCase{"Others", SystemLanguage::German, {}, "en"},
                                           RuleCase{"NotSet", SystemLanguage::Japanese, Language::NotSet, "en"}),
                         [](const ::testing::TestParamInfo<RuleCase>& tested) {
                           // The result becomes part of the test's name, so it has to be unique
                           // and made of letters, digits or underscores.
                           return std::string(tested.param.name);
                         });

TEST_F(SceneLoaderTest, TheCardSheetAndPrivacyAddressesComeFromTheSettings) {
  Boot(SystemLanguage::Japanese);
  Loader().AccessCardPDF();
  EXPECT_EQ(LastUrl(), std::string(cCardSheetOrigin) + "/open?id=" + cCardSheetId);
  Loader().AccessPrivacyPolicy();
  EXPECT_EQ(LastUrl(), std::string(cShopOrigin) + "/pages/privacy-policy");
  EXPECT_EQ(runtime->GetSceneName(), "Title") << "opening a link leaves the game as it is";
}

TEST_F(SceneLoaderTest, TheSceneChangesHalfASecondAfterTheRequestAndNotBefore) {
  Boot(SystemLanguage::English);
  // Moves the clock off its starting point, so a delay measured from the boot instead of from the
  // request would end too early and fail below.
  RunFrames(7);
  // The reference turns false once its object is destroyed, which tells whether the old scene is
  // really gone and not just renamed.
  Ref<GameObject> marker = runtime->Find("TitleMarker");
  float requested = runtime->GetClock().Now();
  Loader().LoadMainGame();

  // 29 / 60 is about 0.483 s, the last frame before the change is due.
  RunFrames(29);
  EXPECT_LT(runtime->GetClock().Now() - requested, 0.5f);
  EXPECT_EQ(runtime->GetSceneName(), "Title");
  EXPECT_TRUE(marker);

  RunFrames(1);
  // Compared with a tolerance, since frame times held as floats need not add up to exactly 0.5.
  EXPECT_NEAR(runtime->GetClock().Now() - requested, 0.5f, 1e-5f);
  EXPECT_EQ(runtime->GetSceneName(), "MainGame");
  EXPECT_FALSE(marker);
  EXPECT_NE(runtime->Find("Canvas"), nullptr);
}

TEST_F(SceneLoaderTest, LoadingTheShownSceneAgainBuildsItAfresh) {
  Boot(SystemLanguage::English, "MainGame");
  RunFrames(1);
  // The scene's name is the same before and after, so it can't show a reload. The old canvas dying
  // while a new one is found does.
  Ref<GameObject> canvas = runtime->Find("Canvas");
  Loader().LoadMainGame();
  RunFrames(30);
  EXPECT_FALSE(canvas);
  EXPECT_NE(runtime->Find("Canvas"), nullptr);
  EXPECT_EQ(runtime->GetSceneName(), "MainGame");
}

// Counted from the first request, the title is due at frame 30 and the main game, asked for at
// frame 15, at frame 45. The second request neither cancels nor restarts the first, and it
// outlives the scene change between them.
TEST_F(SceneLoaderTest, TwoRequestsWithinHalfASecondLoadBothAndTheLaterStays) {
  Boot(SystemLanguage::English, "MainGame");
  RunFrames(1);
  Loader().LoadTitle();
  RunFrames(15);
  Loader().LoadMainGame();
  // Only 15 frames have passed and no load is due yet, so this is still the canvas of the scene
  // booted first.
  Ref<GameObject> firstCanvas = runtime->Find("Canvas");

  RunFrames(15);
  EXPECT_EQ(runtime->GetSceneName(), "Title");
  EXPECT_FALSE(firstCanvas);
  RunFrames(15);
  EXPECT_EQ(runtime->GetSceneName(), "MainGame");
  // Another full second shows that no further load is pending.
  RunFrames(60);
  EXPECT_EQ(runtime->GetSceneName(), "MainGame");
}

TEST_F(SceneLoaderTest, BrokenLinkSettingsAreReportedAndOpenNothing) {
  // Only the shop origin is wrong here. The card sheet's origin and id would pass alone, yet its
  // link opens nothing either: one bad setting refuses the whole file.
  WriteAsset("settings.json",
             R"({"shopSiteOrigin": "http://shop.example.test", "cardSheetOrigin": "https://f.example.test",
                 "cardSheetDocumentId": "abc"})");
  Boot(SystemLanguage::English);
  EXPECT_TRUE(testing::Logged("settings.json"));
  EXPECT_TRUE(testing::Logged("shopSiteOrigin"));
  Loader().AccessRule();
  Loader().AccessCardPDF();
  Loader().AccessPrivacyPolicy();
  EXPECT_TRUE(runtime->GetOpenedUrls().empty());
}

// Each case spoils one setting of an otherwise valid set, so the refusal can only come from that
// one, and the message has to name both the file and the setting.
TEST(LinkSettings, RefusesAnythingButHttpsOriginsAndPlainDocumentIds) {
  struct Case {
    const char* setting;
    const char* value;
  };
  const Case cases[] = {
      {"shopSiteOrigin", "http://shop.example.test"},
      {"shopSiteOrigin", "https://"},
      {"shopSiteOrigin", "https://shop.example.test/"},
      {"shopSiteOrigin", "https://shop.example.test/path"},
      {"shopSiteOrigin", "https://user@shop.example.test"},
      {"shopSiteOrigin", "javascript:alert(1)"},
      {"cardSheetOrigin", "ftp://files.example.test"},
      {"cardSheetOrigin", "https://files.example.test:"},
      {"cardSheetOrigin", "https://files.example.test:80a"},
      {"cardSheetOrigin", "https://files.example.test?x=1"},
      {"cardSheetDocumentId", ""},
      {"cardSheetDocumentId", "abc def"},
      {"cardSheetDocumentId", "abc&export=1"},
      {"cardSheetDocumentId", "../secret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " = " + c.value);
    nlohmann::json settings{{"shopSiteOrigin", "https://shop.example.test"},
                            {"cardSheetOrigin", "https://files.example.test"},
                            {"cardSheetDocumentId", "abc"}};
    settings[c.setting] = c.value;
    try {
      LinkSettings::FromJsonText(settings.dump(), "deploy/settings.json");
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const LinkSettingsError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("deploy/settings.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.setting), std::string::npos) << what;
    }
  }

  // A value of the wrong type and a document that isn't an object have to end in the same error
  // type, not in an exception of the JSON library.
  EXPECT_THROW(LinkSettings::FromJsonText(R"({"shopSiteOrigin": "https://a.test", "cardSheetOrigin": 7,
                                              "cardSheetDocumentId": "x"})",
                                          "s.json"),
               LinkSettingsError);
  EXPECT_THROW(LinkSettings::FromJsonText("[1, 2]", "s.json"), LinkSettingsError);

  LinkSettings ok = LinkSettings::FromJsonText(
      R"({"shopSiteOrigin": "https://shop.example.test", "cardSheetOrigin": "https://files.example.test:8443",
          "cardSheetDocumentId": "1aB-_z"})",
      "s.json");
  EXPECT_EQ(ok.cardSheetOrigin, "https://files.example.test:8443");
  EXPECT_EQ(ok.cardSheetDocumentId, "1aB-_z");
}

// With no origin configured (as shipped) the links open the game's own copies: here the
// build's local files, the card sheet being the printable cards.
class SceneLoaderAssetsTest : public testing::GameAssetsTest {};

TEST_F(SceneLoaderAssetsTest, TheShippedSettingsOpenTheGamesOwnCopies) {
  runtime->Boot("Title");
  // The broken settings above are logged under this file name, so its absence means the shipped
  // file was accepted.
  EXPECT_FALSE(testing::Logged("settings.json"));
  SceneLoader::Instance()->AccessRule();
  SceneLoader::Instance()->AccessCardPDF();
  SceneLoader::Instance()->AccessPrivacyPolicy();
  const std::string site = LocalSite::FileUrl(TOVENRA_SITE_DIR);
  EXPECT_EQ(runtime->GetOpenedUrls(),
            (std::vector<std::string>{site + "/blogs/rules/tovenra-en/index.html", site + "/cards/tovenra-cards-a4.pdf",
                                      site + "/pages/privacy-policy/index.html"}));
  // The boot was in English, so the Japanese rules page was not opened above. Checking the files
  // covers it too.
  for (const char* file : {"blogs/rules/tovenra-en/index.html", "cards/tovenra-cards-a4.pdf",
                           "pages/privacy-policy/index.html", "blogs/rules/tovenra-ja/index.html"})
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TOVENRA_SITE_DIR) / file)) << file;
}

// Own copies from a folder of the test's: what is there opens, a missing page is logged and
// opens nothing, and the card sheet is made once where it is missing.
class OwnPagesTest : public SceneLoaderTest {
 protected:
  // The base constructor has already written the default settings, which this replaces. The folder
  // holds the Japanese rules page and nothing else, so the other two links have no file to open.
  OwnPagesTest() {
    site = assets / "site with space";
    WriteAsset("site with space/blogs/rules/tovenra-ja/index.html", "<p>rules</p>");
    WriteAsset("settings.json", R"({"shopSiteOrigin": "", "cardSheetOrigin": "", "cardSheetDocumentId": "sheet"})");
    platform.OwnSite().SetRoot(site);
  }
  std::filesystem::path site;
};

TEST_F(OwnPagesTest, WhatIsInstalledOpensAndAMissingPageIsLoggedAndOpensNothing) {
  Boot(SystemLanguage::Japanese);
  Loader().AccessRule();
  ASSERT_EQ(runtime->GetOpenedUrls().size(), 1u);
  EXPECT_EQ(LastUrl(), LocalSite::FileUrl(site / "blogs/rules/tovenra-ja/index.html"));
  EXPECT_EQ(LastUrl().rfind("file:///", 0), 0u);
  EXPECT_NE(LastUrl().find("/site%20with%20space/"), std::string::npos) << "a space is percent-encoded";
  Loader().AccessPrivacyPolicy();
  Loader().AccessCardPDF();
  // The count is still one: the two missing files added no address, not even an empty one.
  EXPECT_EQ(runtime->GetOpenedUrls().size(), 1u);
  EXPECT_TRUE(testing::Logged("pages/privacy-policy/index.html is missing"));
  EXPECT_TRUE(testing::Logged("cards/tovenra-cards-a4.pdf is missing"));
}

TEST_F(OwnPagesTest, TheCardSheetIsMadeOnDemandOnceAndAFailureOpensNothing) {
  int made = 0;
  const std::filesystem::path cache = assets / "cache" / "cards.pdf";
  // An ofstream doesn't create folders and the test doesn't create "cache", so the folder has to
  // be made before the maker is called.
  platform.OwnSite().SetMaker(SceneLoader::cCardSheetFile, cache, [&](const std::filesystem::path& file) {
    ++made;
    std::ofstream(file) << "%PDF-";
  });
  Boot(SystemLanguage::English);
  Loader().AccessCardPDF();
  RunFrames(90);  // past the double-tap guard, so the second tap opens it again
  Loader().AccessCardPDF();
  // The second tap finds the file of the first and opens it without calling the maker.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(runtime->GetOpenedUrls(), (std::vector<std::string>(2, LocalSite::FileUrl(cache))));

  std::filesystem::remove(cache);
  // No frames have run since the last tap, so the double-tap guard could still hold the address
  // back. Just the maker's count is checked.
  Loader().AccessCardPDF();
  EXPECT_EQ(made, 2) << "made again once gone";

  LocalSite broken;
  broken.SetMaker(SceneLoader::cCardSheetFile, assets / "cache" / "other.pdf",
                  [](const std::filesystem::path&) { throw std::runtime_error("no art"); });
  // The maker's exception stays inside Address, which answers with an empty address and leaves the
  // reason in the log.
  EXPECT_EQ(broken.Address(SceneLoader::cCardSheetFile), "");
  EXPECT_TRUE(testing::Logged("could not be made")) << "the reason is logged";
  EXPECT_TRUE(testing::Logged("no art"));
}

// Each link follows its own origin. The rules page exists in the folder too, yet the configured
// shop address is opened, while the card sheet falls back to the folder, which has no such file.
TEST_F(OwnPagesTest, AConfiguredOriginWinsOverTheOwnCopies) {
  WriteAsset("settings.json", std::string(R"({"shopSiteOrigin": ")") + cShopOrigin +
                                  R"(", "cardSheetOrigin": "", "cardSheetDocumentId": "sheet"})");
  Boot(SystemLanguage::Japanese);
  Loader().AccessRule();
  EXPECT_EQ(LastUrl(), std::string(cShopOrigin) + "/blogs/rules/tovenra-ja");
  Loader().AccessCardPDF();
  EXPECT_EQ(runtime->GetOpenedUrls().size(), 1u) << "the card sheet has no copy here";
}

}  // namespace
}  // namespace tov
