// From the title to a game, the menu, a restart, back to the title and into a game again,
// on the real scenes, tapping the buttons where the layout put them.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "src/sound/sound_manager.h"
#include "tests/journey/main_game_fixture.h"

namespace tov::testing {
namespace {

// Taps the real buttons by their layout paths to change scenes, then checks what survived and what
// was rebuilt. A scene tap only starts a delayed load, so the wait helper follows it, letting the
// old scene go and fetching the round and pile again from the new one. The persistent root and its
// sound manager are shared by all scenes, so they are checked again after loads to catch a
// duplicate.
class JourneyTest : public MainGameTest {
 protected:
  // The persistent objects: exactly "Instance", with its five components (and the sound
  // manager's 17 channels).
  void ExpectOnePersistentInstance() {
    int persistent = 0;
    runtime->VisitAll([&](GameObject& o) {
      if (o.Parent() || !o.IsPersistent()) return;
      ++persistent;
      EXPECT_EQ(o.Name(), "Instance");
      int components = 0;
      for (std::size_t i = 0; i < o.ComponentCount(); ++i) components += o.ComponentAt(i).Type().name != "AudioSource";
      EXPECT_EQ(components, 5);
    });
    EXPECT_EQ(persistent, 1);
  }
  // Waits out the loader's half second, until `name` has been loaded afresh.
  void WaitForScene(const std::string& name) {
    // Taken while the old scene still stands: reloading MainGame from MainGame would match by name
    // at once, so only the old canvas going away shows that the load happened. Called after the
    // switch, this would hold the new canvas and the wait would run out. The 40 frames are about
    // 0.67 s at 60 a second.
    const Ref<GameObject> old = runtime->Find("Canvas");
    ASSERT_LE(Hold(
                  cFaceUp, [&] { return !old && runtime->GetSceneName() == name; }, 40),
              40)
        << name << " never loaded";
    RunFrames(1);
    round = runtime->FindObjectOfType<MainGameManager>();
    pile = runtime->FindObjectOfType<CardPile>();
  }
  std::string MusicPlaying() const {
    const AudioSource& bgm = SoundManager::Instance()->GetBgmAudioSource();
    return bgm.IsPlaying() && bgm.Clip() ? bgm.Clip()->Name() : "";
  }
};

TEST_F(JourneyTest, TitleToGameToMenuRestartTitleAndAgain) {
  platform.SetSystemLanguage(SystemLanguage::English);
  runtime->Boot("Title");
  RunFrames(2);
  ExpectOnePersistentInstance();
  EXPECT_EQ(MusicPlaying(), "tovenrabgm");

  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    ASSERT_TRUE(Tap("Canvas/Buttons/0_START"));
    // 20 frames are about a third of a second, short of the loader's wait, so the title's canvas
    // is still there for the helper to hold.
    RunFrames(20);
    EXPECT_EQ(runtime->GetSceneName(), "Title") << "the loader waits half a second";
    WaitForScene("MainGame");
    ExpectOnePersistentInstance();
    ASSERT_TRUE(round && pile);
    EXPECT_EQ(pile->pile.size(), 18u);

    // Play one card, then restart from the menu: a fresh pile, the menu hidden again.
    CheckAnswer();
    // Drops the pile from 18 to 17, so that finding 18 after the restart proves it was rebuilt.
    ASSERT_TRUE(Tap("Canvas/Success"));
    EXPECT_EQ(pile->pile.size(), 17u);
    ASSERT_TRUE(Tap("Canvas/MenuButton"));
    EXPECT_TRUE(Shown("Menu"));
    ASSERT_TRUE(Tap("Canvas/Menu/Panel/ReStart"));
    EXPECT_TRUE(Shown("Menu")) << "restart leaves the panel up until the new scene replaces it";
    WaitForScene("MainGame");
    EXPECT_EQ(pile->pile.size(), 18u);
    EXPECT_FALSE(Shown("Menu"));
    ExpectOnePersistentInstance();

    ASSERT_TRUE(Tap("Canvas/MenuButton"));
    ASSERT_TRUE(Tap("Canvas/Menu/Panel/Title"));
    WaitForScene("Title");
    ExpectOnePersistentInstance();
    EXPECT_EQ(runtime->Find("Wall")->ChildCount(), 686u);
  }
}

TEST_F(JourneyTest, TheMenuClosesWithASoundOpensTheRulesAndKeepsTheLastOfTwoLoads) {
  Start();
  // Counts channels, not taps: two overlapping plays of the clip give 2 only while the first is
  // still sounding.
  auto chari = [] {
    int playing = 0;
    for (AudioSource* source : SoundManager::Instance()->GetGameObject().GetComponents<AudioSource>())
      playing += source->IsPlaying() && source->Clip() && source->Clip()->Name() == "Tovenra_Chari";
    return playing;
  };
  ASSERT_TRUE(Tap("Canvas/MenuButton"));
  EXPECT_EQ(chari(), 1);
  ASSERT_TRUE(Tap("Canvas/Menu/Panel/Close"));
  EXPECT_FALSE(Shown("Menu"));
  EXPECT_EQ(chari(), 2) << "opening and closing each play the sound";

  ASSERT_TRUE(Tap("Canvas/MenuButton"));
  ASSERT_TRUE(Tap("Canvas/Menu/Panel/Rule"));
  EXPECT_TRUE(Shown("Menu"));
  ASSERT_EQ(runtime->GetOpenedUrls().size(), 1u);
  EXPECT_NE(runtime->GetOpenedUrls()[0].find("/blogs/rules/tovenra-en"), std::string::npos);

  // Both taps fall within the loader's half second, so the second request arrives while the first
  // is still waiting.
  ASSERT_TRUE(Tap("Canvas/Menu/Panel/ReStart"));
  ASSERT_TRUE(Tap("Canvas/Menu/Panel/Title"));
  std::vector<std::string> scenes;
  // 60 frames, about a second, outlast both waits. Only the last name is checked, so passing
  // through another scene on the way is allowed.
  for (int i = 0; i < 60; ++i) {
    RunFrames(1);
    if (scenes.empty() || scenes.back() != runtime->GetSceneName()) scenes.push_back(runtime->GetSceneName());
  }
  EXPECT_EQ(scenes.back(), "Title");
  ExpectOnePersistentInstance();
}

TEST_F(JourneyTest, TheTitleWallStandsWhereItShould) {
  runtime->Boot("Title");
  RunFrames(1);
  GameObject& wall = *runtime->Find("Wall");
  // Rows -24 to 24 by columns -7 to 6 make 49 * 14 = 686 children, laid row by row, so index 14
  // opens the second row and 685 is the last.
  ASSERT_EQ(wall.ChildCount(), 686u);
  struct Corner {
    std::size_t index;
    float x, y, z;
  };
  const Corner corners[] = {
      {0, -23.3f, -62.4f, -0.24f},   // row -24, column -7
      {14, -21.6f, -59.8f, -0.23f},  // row -23 begins half a column on
      {685, 20.9f, 62.4f, 0.24f},    // row 24, column 6
  };
  for (const Corner& c : corners) {
    const glm::vec3 p = wall.Child(c.index).transform.localPosition;
    EXPECT_NEAR(p.x, c.x, 1e-4f) << c.index;
    EXPECT_NEAR(p.y, c.y, 1e-4f) << c.index;
    // Depth can be held tighter: near 62.4 neighbouring floats are already about 4e-6 apart, more
    // than this tolerance.
    EXPECT_NEAR(p.z, c.z, 1e-6f) << c.index;
  }
}

}  // namespace
}  // namespace tov::testing
