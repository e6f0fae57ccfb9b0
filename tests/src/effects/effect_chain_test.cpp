// Effect chains with stand-in materials: "Add" adds 0.1 to red per pass, "Half" halves
// green, "None" has no passes; the order of the passes shows in the result.
#include "engine/render/graphics_device.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "src/effects/after_effects.h"
#include "src/effects/after_effects_mod.h"
#include "src/effects/twist.h"
#include "tests/src/effects/effect_render_fixture.h"

namespace tov::testing {
namespace {

constexpr int cSide = 8;

class EffectChainTest : public RenderTest {
 protected:
  EffectChainTest() {
    WriteAsset("shaders/Test/Add.glsl",
               "#pass\nvoid main() { vec4 c = texture(_MainTex, vUv); fragColor = vec4(c.r + 0.1, c.gba); }\n");
    // The order of the passes shows in red: 0.2 + 0.1 halved is 0.15, while halving first would
    // give 0.2.
    WriteAsset("shaders/Test/AddThenHalf.glsl",
               "#pass\nvoid main() { vec4 c = texture(_MainTex, vUv); fragColor = vec4(c.r + 0.1, c.gba); }\n"
               "#pass\nvoid main() { vec4 c = texture(_MainTex, vUv); fragColor = vec4(c.r * 0.5, c.gba); }\n");
    WriteAsset("shaders/Test/None.glsl", "// no passes\n");
    for (const char* name : {"Add", "AddThenHalf", "None"})
      WriteAsset(std::string("materials/Test/") + name + ".json", std::string(R"({"shader": "Test/)") + name + "\"}");
    // The Twist in the AfterEffectsMod tests needs the game's own shaders.
    CopyGameShaders(assets);
  }

  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    source = RenderTexture::CreateOwned(cSide, cSide);
    destination = RenderTexture::CreateOwned(cSide, cSide);
    Material start(Shader::FromSource("test/Start", "#pass\nvoid main() { fragColor = vec4(0.2, 0.4, 0.6, 1.0); }\n"));
    Graphics::Blit(*destination, *source, start, 0);
  }

  static MaterialRef Mat(const char* name) {
    return MaterialRef::FromAssetName(Runtime::Current().GetAssets(), std::string("materials/Test/") + name);
  }

  // The chain's image pass: the red it leaves and the full-screen draws it made.
  std::pair<float, int> Run(Component& chain) {
    // The first take discards draws made before, such as the one that paints the source in SetUp.
    // The second comes before PixelAt so that the read-back can't add to it.
    GraphicsDevice::Current()->TakeBlitCount();
    chain.OnRenderImage(*source, *destination);
    EXPECT_EQ(Graphics::TemporariesInUse(), 0u);
    const int blits = GraphicsDevice::Current()->TakeBlitCount();
    return {static_cast<float>(PixelAt(*destination, 4, 4).r) / 255.0f, blits};
  }

  std::unique_ptr<RenderTexture> source;
  std::unique_ptr<RenderTexture> destination;
};

TEST_F(EffectChainTest, MaterialsRunInArrayOrderEachPassOnThePreviousOutput) {
  auto& chain = runtime->CreateObject("Chain").AddComponent<AfterEffects>();
  struct Case {
    std::vector<const char*> materials;
    float red;
    int blits;
  };
  // For Add then AddThenHalf red goes 0.2 -> 0.3 -> 0.4 -> 0.2. That case ends on its starting red
  // after three draws, which is why the identity check below looks at the draw count as well as at
  // the red. A material without passes costs nothing between others, but a chain with no pass at
  // all still needs one copy to fill the destination.
  for (const Case& c : {Case{{}, 0.2f, 1}, Case{{"None"}, 0.2f, 1}, Case{{"Add"}, 0.3f, 1},
                        Case{{"AddThenHalf"}, 0.15f, 2}, Case{{"Add", "AddThenHalf"}, 0.2f, 3},
                        Case{{"AddThenHalf", "None", "Add"}, 0.25f, 3}, Case{{"Add", "Add"}, 0.4f, 2}}) {
    // One component serves all cases, so the previous list has to go.
    chain.effectMats.clear();
    for (const char* name : c.materials) chain.effectMats.push_back(Mat(name));
    const auto [red, blits] = Run(chain);
    // One 8-bit step is about 0.004, so 0.006 allows a rounding error of one step.
    EXPECT_NEAR(red, c.red, 0.006f) << c.materials.size();
    EXPECT_EQ(blits, c.blits) << "one draw per pass, a copy where there is none";
    EXPECT_EQ(chain.ImagePassIsIdentity(), c.blits == 1 && c.red == 0.2f) << c.materials.size();
  }
}

TEST_F(EffectChainTest, TheModChainUsesEachEffectsMaterialEvenWhenTheEffectIsOff) {
  GameObject& effects = runtime->CreateObject("Effects");
  auto& twist = effects.AddComponent<Twist>();
  // Switching off gives up the twist's material, so the chain works with a fresh one.
  twist.SetEnabled(false);
  auto& chain = runtime->CreateObject("Chain").AddComponent<AfterEffectsMod>();
  // The same effect twice makes two draws. As the image doesn't change, the draw count is what
  // proves the passes ran.
  chain.effects = {Ref<EffectBase>(twist), Ref<EffectBase>(twist)};
  const auto [red, blits] = Run(chain);
  EXPECT_NEAR(red, 0.2f, 0.006f) << "a fresh twist material has val3 0: it changes nothing";
  EXPECT_EQ(blits, 2);
  ASSERT_NE(twist.material(), nullptr);
  EXPECT_TRUE(twist.material()->SetOrder().empty()) << "the chain sends no parameters";
}

TEST_F(EffectChainTest, AMissingElementIsLoggedOnceAndTheImagePassesThrough) {
  auto& chain = runtime->CreateObject("Chain").AddComponent<AfterEffects>();
  chain.effectMats = {Mat("Add"), MaterialRef()};
  // Red stays 0.2, not the 0.3 that Add alone would give: one missing element stops the whole
  // chain, not just its own step.
  EXPECT_NEAR(Run(chain).first, 0.2f, 0.006f);
  EXPECT_NEAR(Run(chain).first, 0.2f, 0.006f);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("Chain AfterEffects: effectMats[1] is none"), std::string::npos) << Log::Lines()[0];

  GameObject& gone = runtime->CreateObject("Gone");
  auto& mod = runtime->CreateObject("ModChain").AddComponent<AfterEffectsMod>();
  mod.effects = {Ref<EffectBase>(gone.AddComponent<Twist>())};
  runtime->Destroy(gone);
  // The frame lets the destruction take effect; after it the chain's reference reads as none, like
  // an element that was not set.
  RunFrames(1);
  EXPECT_NEAR(Run(mod).first, 0.2f, 0.006f);
  EXPECT_NE(Log::Lines().back().find("ModChain AfterEffectsMod: effects[0] is none"), std::string::npos)
      << Log::Lines().back();
}

}  // namespace
}  // namespace tov::testing
