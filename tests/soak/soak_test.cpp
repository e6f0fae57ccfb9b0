// The soak in the test run: hundreds of whole sessions through the real scenes, every
// invariant checked after every frame, one frame in a few drawn on a tiny screen; the checks
// themselves catch a broken world and say where, and one seed replays a run exactly.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "src/game/card_pile.h"
#include "src/game/main_game_manager.h"
#include "tests/soak/soak_player.h"

namespace tov::soak {
namespace {

using State = MainGameManager::State;

// Fewer under the sanitizers, which run the same frames several times slower.
constexpr int cSessionsPerSeed = TOVENRA_SOAK_SESSIONS_PER_SEED;
// A drawn frame costs some 2 to 5 ms on a software rasteriser, a frame not drawn 40 us.
constexpr int cDrawEvery = 50;

SoakOptions Options(std::uint32_t seed, int drawEvery = cDrawEvery) {
  SoakOptions options;
  options.assets = TOVENRA_ASSET_DIR;
  options.site = TOVENRA_SITE_DIR;
  options.seed = seed;
  options.drawEvery = drawEvery;
  return options;
}

// Plays `sessions` sessions; the first failure fails the test with its message.
::testing::AssertionResult Play(SoakPlayer& player, int sessions) {
  try {
    for (int i = 0; i < sessions; ++i) player.PlaySession();
  } catch (const SoakFailure& failure) {
    return ::testing::AssertionFailure() << failure.what();
  }
  return ::testing::AssertionSuccess();
}

class SoakTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SoakTest, HundredsOfSessionsKeepEveryInvariant) {
  SoakPlayer player(Options(GetParam()));
  ASSERT_TRUE(Play(player, cSessionsPerSeed));
  const SoakTally& t = player.Tally();
  EXPECT_EQ(t.sessions, cSessionsPerSeed);
  EXPECT_GT(t.gamesEnded, t.sessions / 2) << "most sessions should play their game to the end";
  EXPECT_GT(t.backToTitle, 0);
  EXPECT_GT(t.restarts, 0);
  EXPECT_GT(t.limits, 0) << "no distortion was ever shaken clear";
  EXPECT_GT(player.LinksOpened(), 0u);
  EXPECT_GT(t.drawnFrames, t.frames / (cDrawEvery + 1));
  for (std::size_t s = 0; s < t.stateEntries.size(); ++s) {
    if (static_cast<State>(s) == State::NotSet) continue;
    EXPECT_GT(t.stateEntries[s], 0) << "state " << s << " never entered";
  }
}

// An even seed plays in English, an odd one in Japanese.
INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(20261222u, 20261223u, 9u));

TEST(SoakReplayTest, OneSeedPlaysTheSameRunAgain) {
  SoakTally first;
  {
    SoakPlayer player(Options(11, 0));
    ASSERT_TRUE(Play(player, 3));
    first = player.Tally();
  }
  SoakPlayer again(Options(11, 0));
  ASSERT_TRUE(Play(again, 3));
  EXPECT_EQ(again.Tally().frames, first.frames);
  EXPECT_EQ(again.Tally().stateEntries, first.stateEntries);
  EXPECT_EQ(again.Tally().limits, first.limits);
}

// ---- the checks catch a broken world ----

class ThrowingUpdate : public Component {
 public:
  template <class V>
  void fields(V&) {}
  void Update() override { throw std::runtime_error("broken on purpose"); }
};

// Copies the camera's image through and keeps the temporary it took.
class KeepingEffect : public Component {
 public:
  template <class V>
  void fields(V&) {}
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
    Graphics::Blit(source, Graphics::GetTemporary(source.Width(), source.Height()));
    Graphics::Blit(source, destination);
  }
};

struct FaultCase {
  const char* name;
  bool afterAGame;  // injected once the first session has ended its game
  std::function<void(Runtime&)> inject;
  const char* reported;
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

MainGameManager& Round(Runtime& runtime) { return *runtime.FindObjectOfType<MainGameManager>(); }

class SoakFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SoakFaultTest, IsReportedWithTheSeedSessionAndFrame) {
  ComponentRegistry::Register<ThrowingUpdate>("SoakThrowingUpdate");
  ComponentRegistry::Register<KeepingEffect>("SoakKeepingEffect");
  constexpr std::uint32_t cSeed = 4;
  SoakPlayer player(Options(cSeed, 50));  // the first frame is drawn
  if (GetParam().afterAGame) {
    ASSERT_TRUE(Play(player, 1));
    ASSERT_EQ(player.Tally().gamesEnded, 1) << "the first session should have ended its game";
  }
  GetParam().inject(player.GetRuntime());
  const std::string session = GetParam().afterAGame ? "2" : "1";
  try {
    player.PlaySession();
    FAIL() << "nothing was reported";
  } catch (const SoakFailure& failure) {
    const std::string what = failure.what();
    EXPECT_NE(what.find(GetParam().reported), std::string::npos) << what;
    EXPECT_NE(what.find("seed 4, session " + session + ", frame "), std::string::npos) << what;
    EXPECT_NE(what.find("replay: tovenra_soak --seed 4 --sessions " + session), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SoakFaultTest,
    ::testing::Values(
        FaultCase{"AHookThrows", false, [](Runtime& r) { r.CreateObject("Stray").AddComponent<ThrowingUpdate>(); },
                  "an exception escaped: Update of SoakThrowingUpdate on \"Stray\" threw: broken on purpose"},
        FaultCase{"ASecondPersistentObject", false, [](Runtime& r) { r.CreateObject("Stray").MarkPersistent(); },
                  "2 persistent objects, not one"},
        FaultCase{"AnExtraChannel", false, [](Runtime& r) { r.Find("Instance")->AddComponent<AudioSource>(); },
                  "\"Instance\" carries 18 AudioSource, not 17"},
        FaultCase{"ATemporaryHeld", false, [](Runtime& r) { r.Find("Main Camera")->AddComponent<KeepingEffect>(); },
                  "1 temporary render targets still taken after the frame was drawn"},
        FaultCase{"ThePileGrows", true,
                  [](Runtime& r) {
                    Round(r).cardPile->pile.push_back(Card{1, 10});
                  },
                  "the pile grew from 0 to 1 cards"},
        FaultCase{"TheRoundLeavesGameEnd", true, [](Runtime& r) { Round(r).state = State::Failure; },
                  "the round left GameEnd for Failure"},
        FaultCase{"AStateOutOfRange", true, [](Runtime& r) { Round(r).state = static_cast<State>(9); },
                  "the round's state is 9, none of its values"}),
    [](const ::testing::TestParamInfo<FaultCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace tov::soak
