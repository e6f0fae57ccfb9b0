// The real "Girl" and "Boy" templates on the real portrait atlas: part wiring, a card
// shown through them, eyes open from the first frame, the ghost mark and where a portrait stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/sprite_renderer.h"
#include "src/game/portrait_manager.h"
#include "tests/src/game/cards_fixture.h"

namespace tov {
namespace {

class PortraitTemplatesTest : public testing::GameAssetsTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(TOVENRA_ASSET_DIR) / "atlases" / "portraits.json"))
      GTEST_SKIP() << "atlases/portraits.json of the build's asset tree is missing: build the portrait atlas first";
  }
};

TEST_F(PortraitTemplatesTest, TheTemplatesWireTheirPartsInOrderAndShowTheCardsOfTheTable) {
  struct Case {
    const char* gender;
    int card;
    std::array<int, 5> variants;
  };
  const Case cases[] = {{"Girl", 1, {1, 0, 0, 2, 2}}, {"Boy", 10, {0, 0, 0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gender);
    GameObject& portrait = runtime->Instantiate(c.gender);
    const PortraitManager* manager = portrait.GetComponent<PortraitManager>();
    ASSERT_NE(manager, nullptr);
    const auto& parts = testing::PartsOf(portrait);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(parts[i].object);
      ASSERT_TRUE(manager->sprites[i]);
      EXPECT_EQ(manager->sprites[i]->GetGameObject().Name(), parts[i].object);
      const std::vector<SpriteRef>& variants = manager->sprites[i]->parts;
      ASSERT_GE(variants.size(), 3u);
      for (std::size_t v = 0; v < variants.size(); ++v)
        EXPECT_EQ(variants[v].AssetName(), "portraits/" + std::string(parts[i].sprite) + "_" + std::to_string(v));
    }
    EXPECT_EQ(manager->blink.Get(), portrait.FindChild("Blink"));
    EXPECT_FALSE(manager->isShowAtRandomOnStart);
    // A portrait is drawn in the frame it is made, before its Start: eyes open from the first.
    EXPECT_FALSE(portrait.FindChild("Blink")->ActiveSelf());
    EXPECT_TRUE(manager->sprites[0]->GetGameObject().ActiveSelf());

    EXPECT_EQ(portrait.SendMessage("ShowCardPerson", c.card), 1);
    EXPECT_EQ(testing::Variants(portrait), c.variants);
    RunFrames(1);
    EXPECT_FALSE(portrait.FindChild("Blink")->ActiveSelf());
    EXPECT_EQ(testing::Variants(portrait), c.variants);

    // Centred, a little above the middle of the 19.2-unit-tall view.
    EXPECT_EQ(portrait.transform.localPosition.x, 0.0f);
    EXPECT_GT(portrait.transform.localPosition.y, 0.0f);
    EXPECT_LT(portrait.transform.localPosition.y, 3.0f);
  }

  // The girl's child 0, which MarkUp toggles, is a ghost mark that starts hidden.
  GameObject& mark = runtime->Instantiate("Girl").Child(0);
  EXPECT_EQ(mark.Name(), "Mark");
  EXPECT_FALSE(mark.ActiveSelf());
  EXPECT_EQ(mark.GetComponent<SpriteRenderer>()->sprite.AssetName(), "portraits/girl_mark");
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PortraitTemplatesTest, TheBlinkWearsTheClosedEyesOfTheEyeVariantShown) {
  // Eye variants carry glasses, which must not vanish while the eyes are closed.
  for (const char* gender : {"Girl", "Boy"}) {
    SCOPED_TRACE(gender);
    GameObject& portrait = runtime->Instantiate(gender);
    const auto* manager = portrait.GetComponent<PortraitManager>();
    const auto* blink = portrait.FindChild("Blink")->GetComponent<SpriteRenderer>();
    const std::string prefix = std::string("portraits/") + (gender[0] == 'G' ? "girl" : "boy") + "_blink_";
    ASSERT_EQ(manager->blinkParts.size(), manager->sprites[0]->parts.size());
    for (int card = 1; card <= 18; ++card) {
      ASSERT_EQ(portrait.SendMessage("ShowCardPerson", card), 1);
      const int eye = manager->sprites[0]->Shown();
      EXPECT_EQ(blink->sprite.AssetName(), prefix + std::to_string(eye)) << "card " << card;
    }
    for (int draw = 0; draw < 20; ++draw) {
      ASSERT_EQ(portrait.SendMessage("ShowAtRandom"), 1);
      EXPECT_EQ(blink->sprite.AssetName(), prefix + std::to_string(manager->sprites[0]->Shown()));
    }
  }
  EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace tov
