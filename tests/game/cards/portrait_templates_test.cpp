// The real "Girl" and "Boy" templates on the real portrait atlas: part wiring, a card
// shown through them, eyes open from the first frame, the ghost mark and where a portrait stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/game/portrait_manager.h"
#include "tests/game/cards/cards_fixture.h"

namespace tov {
namespace {

class PortraitTemplatesTest : public testing::GameAssetsTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(TOVENRA_ASSET_DIR) / "atlases" / "portraits.json"))
      GTEST_SKIP() << "assets/atlases/portraits.json is missing: build the portrait atlas first";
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

}  // namespace
}  // namespace tov
