// The one-bit and drawing effects with stand-in shaders whose outputs tell the steps
// apart: the tone writes red 0.2; the one-bit pass 0 writes blue = 3 x its input's red,
// pass 1 green 0.8; the combined drawing pass is one-bit pass 0 followed by blue + 0.2;
// the edge lines copy their input's red; the overlay's pass k writes
// (base blue, overlay red + green, (k + 1) / 5).
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/scene/game_object.h"
#include "src/effects/drawing_effect.h"
#include "src/effects/drawing_effect_simple.h"
#include "src/effects/one_bit_effects.h"
#include "src/effects/one_bit_effects_depth_and_normal.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

constexpr int cSide = 8;

class DrawingEffectsTest : public RenderTest {
 protected:
  DrawingEffectsTest() {
    WriteShader("Tone", "#pass\nvoid main() { fragColor = vec4(0.2, 0.0, 0.0, 1.0); }\n");
    WriteShader("OneBit",
                "#pass\nvoid main() { fragColor = vec4(0.0, 0.0, texture(_MainTex, vUv).r * 3.0, 1.0); }\n"
                "#pass\nvoid main() { fragColor = vec4(0.0, 0.8, 0.0, 1.0); }\n");
    // The order shows in the number: tone red 0.2 gives blue 0.6 and then 0.8. Run the other way
    // round, the first step would leave red 0 and the second would end at blue 0.
    WriteShader("Combined",
                "#pass\nvoid main() { fragColor = vec4(0.0, 0.0, texture(_MainTex, vUv).r * 3.0, 1.0); }\n"
                "#pass\nvoid main() { fragColor = vec4(0.0, 0.0, texture(_MainTex, vUv).b + 0.2, 1.0); }\n");
    WriteShader("Edges", "#pass\nvoid main() { fragColor = vec4(texture(_MainTex, vUv).r, 0.0, 0.0, 1.0); }\n");
    std::string overlay = "uniform sampler2D _Overlay;\n";
    // Blue starts at 0.2 for pass 0 rather than at 0, so a result with blue 0 proves that no
    // overlay pass ran last.
    for (int k = 0; k < 5; ++k) {
      overlay +=
          "#pass\nvoid main() {\n  vec4 o = texture(_Overlay, vUv);\n"
          "  fragColor = vec4(texture(_MainTex, vUv).b, o.r + o.g, " +
          std::to_string(k + 1) + ".0 / 5.0, 1.0);\n}\n";
    }
    WriteShader("Overlay", overlay);
    for (const char* name : {"Tone", "OneBit", "Combined", "Edges", "Overlay"})
      WriteAsset(std::string("materials/Test/") + name + ".json", std::string(R"({"shader": "Test/)") + name + "\"}");
    std::vector<std::uint8_t> paper(cSide * cSide * 4);
    for (std::size_t i = 0; i < paper.size(); ++i) paper[i] = i % 4 == 3 ? 255 : (i % 4 == 2 ? 0 : 26);
    WritePng(assets / "textures" / "paper.png", cSide, cSide, paper);  // red and green 0.1 each
  }

  void SetUp() override {
    RenderTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so this one has to stop
    // by itself before it makes textures.
    if (HasFatalFailure()) return;
    source = RenderTexture::CreateOwned(cSide, cSide);
    destination = RenderTexture::CreateOwned(cSide, cSide);
    // The shader ignores its input, so the unpainted destination can serve as the source of this
    // draw. Grey 0.5 differs from each expected effect output, which lets it mark an image passed
    // through unchanged.
    Material grey(Shader::FromSource("test/Grey", "#pass\nvoid main() { fragColor = vec4(0.5, 0.5, 0.5, 1.0); }\n"));
    Graphics::Blit(*destination, *source, grey, 0);
  }

  void WriteShader(const std::string& name, const std::string& text) {
    WriteAsset("shaders/Test/" + name + ".glsl", text);
  }

  static MaterialRef Mat(const char* name) {
    return MaterialRef::FromAssetName(Runtime::Current().GetAssets(), std::string("materials/Test/") + name);
  }

  template <class T>
  T& Add() {
    T& effect = runtime->CreateObject("Effect").AddComponent<T>();
    effect.effectBCSMat = Mat("Tone");
    effect.effectMat = Mat("OneBit");
    effect.effectOverlayMat = Mat("Overlay");
    // The branch is dropped at compile time for other types, so T need not have a paperTexture
    // member.
    if constexpr (std::is_same_v<T, DrawingEffect> || std::is_same_v<T, DrawingEffectSimple>)
      effect.paperTexture = TextureRef::FromAssetName(Runtime::Current().GetAssets(), "textures/paper.png");
    return effect;
  }

  // The effect's image pass; every temporary must be back in the pool afterwards.
  Rgba Run(Component& effect) {
    effect.OnRenderImage(*source, *destination);
    EXPECT_EQ(Graphics::TemporariesInUse(), 0u);
    // The test shaders paint one flat colour, so a single pixel from the middle speaks for the
    // whole image.
    return PixelAt(*destination, cSide / 2, cSide / 2);
  }

  static Rgba Out(float r, float g, float b) { return ToRgba({r, g, b, 1.0f}); }

  // Owned textures, not pooled ones, so the count of temporaries in Run covers only what the
  // effect took.
  std::unique_ptr<RenderTexture> source;
  std::unique_ptr<RenderTexture> destination;
};

// The tests use a mode's integer value as the overlay pass index k; Multiply is 2, which gives
// blue 3 / 5 = 0.6.
const OverlayBlendMode cModes[] = {OverlayBlendMode::Additive, OverlayBlendMode::ScreenBlend,
                                   OverlayBlendMode::Multiply, OverlayBlendMode::Overlay, OverlayBlendMode::AlphaBlend};

// The tone's red 0.2 becomes blue 0.6 in pass 0, which ends up in red as the overlay's base; pass
// 1's green 0.8 arrives as the overlay. With base and overlay swapped, red and green would both be
// 0.
TEST_F(DrawingEffectsTest, OneBitEffectsLaysPassOneOverPassZeroInTheModesPass) {
  auto& effect = Add<OneBitEffects>();
  for (OverlayBlendMode mode : cModes) {
    effect.blendMode = mode;
    const float k = static_cast<float>(static_cast<int>(mode));
    EXPECT_TRUE(Near(Run(effect), Out(0.6f, 0.8f, (k + 1.0f) / 5.0f))) << static_cast<int>(mode);
  }
  // The material's JSON holds nothing but a shader name, so an empty optional means the effect
  // wrote no value of its own.
  EXPECT_EQ(effect.effectBCSMat->GetFloat("_SaturationAmount"), std::nullopt) << "the tone keeps its stored values";
  EXPECT_EQ(effect.effectMat->GetVector("_Color"), glm::vec4(1.0f));
}

TEST_F(DrawingEffectsTest, DepthAndNormalStepsFollowTheirSwitches) {
  auto& effect = Add<OneBitEffectsDepthAndNormal>();
  effect.effectEdgeOutlineMat = Mat("Edges");
  effect.blendMode = OverlayBlendMode::Multiply;
  struct Case {
    bool oneBit;
    bool outline;
    Rgba expected;
  };
  // Green 0.2 in the first case shows that the edge pass reads the tone image: the one-bit image
  // has red 0 and would give green 0. In the last two cases blue 0 shows that no overlay pass ran,
  // so lines are not laid over the picture unless the one-bit step is on too.
  for (const Case& c : {Case{true, true, Out(0.6f, 0.2f, 0.6f)}, Case{true, false, Out(0.0f, 0.0f, 0.6f)},
                        Case{false, true, Out(0.2f, 0.0f, 0.0f)}, Case{false, false, Out(0.2f, 0.0f, 0.0f)}}) {
    effect.enableOneBitEffect = c.oneBit;
    effect.enableOutlineEffect = c.outline;
    EXPECT_TRUE(Near(Run(effect), c.expected)) << c.oneBit << c.outline;
  }
  EXPECT_EQ(effect.effectBCSMat->GetFloat("_ContrastAmount"), 2.0f);
  EXPECT_EQ(effect.effectEdgeOutlineMat->GetVector("_Sensitivity"), glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(effect.effectEdgeOutlineMat->GetFloat("_SampleDistance"), 1.0f);
}

TEST_F(DrawingEffectsTest, DrawingEffectAddsThePaperOnlyWhenEveryStepRuns) {
  auto& effect = Add<DrawingEffect>();
  effect.effectEdgeOutlineMat = Mat("Edges");
  effect.sensitivityDepth = 3.0f;
  effect.sensitivityNormals = 4.0f;
  // The first overlay writes (0.6, 0.2, (k1 + 1) / 5) and the paper pass takes that blue as its
  // base, so red tells the first mode and blue the second. For Multiply first, red is 0.6; green
  // 0.2 is the paper's red + green.
  for (OverlayBlendMode first : cModes) {
    for (OverlayBlendMode second : {OverlayBlendMode::Additive, OverlayBlendMode::AlphaBlend}) {
      effect.blendMode = first;
      effect.blendMode2 = second;
      const float k1 = static_cast<float>(static_cast<int>(first));
      const float k2 = static_cast<float>(static_cast<int>(second));
      // The paper's base is the lines' overlay, whose blue tells its mode.
      EXPECT_TRUE(Near(Run(effect), Out((k1 + 1.0f) / 5.0f, 0.2f, (k2 + 1.0f) / 5.0f)));
    }
  }
  // Different values for the two fields tell the components apart: depth goes to x, normals to y
  // and w, and z stays 1.
  EXPECT_EQ(effect.effectEdgeOutlineMat->GetVector("_Sensitivity"), glm::vec4(3.0f, 4.0f, 1.0f, 4.0f));
  // Had the paper been laid over the one-bit image, red would be 0.6 and green 0.2.
  effect.enableOutlineEffect = false;
  EXPECT_TRUE(Near(Run(effect), Out(0.0f, 0.0f, 0.6f))) << "the one-bit image alone, no paper";
  effect.enableOneBitEffect = false;
  effect.enableOutlineEffect = true;
  EXPECT_TRUE(Near(Run(effect), Out(0.2f, 0.0f, 0.0f))) << "the tone alone, no paper";
}

TEST_F(DrawingEffectsTest, DrawingEffectSimpleRunsTheCombinedPassUnderThePaper) {
  auto& effect = Add<DrawingEffectSimple>();
  effect.effectMat = Mat("Combined");
  for (OverlayBlendMode mode : cModes) {
    effect.textureBlendMode = mode;
    const float k = static_cast<float>(static_cast<int>(mode));
    EXPECT_TRUE(Near(Run(effect), Out(0.8f, 0.2f, (k + 1.0f) / 5.0f))) << "both combined passes, in order";
  }
  Material& drawing = *effect.effectMat.Get();
  EXPECT_EQ(drawing.GetFloat("_Step"), 5.0f) << "the integer step as a float";
  EXPECT_EQ(drawing.GetVector("_LineColor"), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(drawing.GetFloat("_TextureV"), 1.0f);
  EXPECT_EQ(effect.effectOverlayMat->GetVector("_UV_Transform"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  effect.enableOneBitEffect = false;
  EXPECT_TRUE(Near(Run(effect), Out(0.2f, 0.0f, 0.0f)));
}

TEST_F(DrawingEffectsTest, AMissingMaterialOrPaperIsLoggedOnceAndTheImagePassesThrough) {
  auto& effect = Add<DrawingEffectSimple>();
  effect.paperTexture = TextureRef();
  const Rgba grey = Out(0.5f, 0.5f, 0.5f);
  // Grey and not the tone's red 0.2: nothing is drawn in part when something needed is none. The
  // second run checks that the log line is not repeated for each frame.
  EXPECT_TRUE(Near(Run(effect), grey));
  EXPECT_TRUE(Near(Run(effect), grey));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("Effect DrawingEffectSimple: paperTexture is none"), std::string::npos)
      << Log::Lines()[0];
  effect.enableOneBitEffect = false;
  EXPECT_TRUE(Near(Run(effect), Out(0.2f, 0.0f, 0.0f))) << "the paper is not needed without the drawing step";

  auto& oneBit = Add<OneBitEffects>();
  oneBit.effectMat = MaterialRef();
  EXPECT_TRUE(Near(Run(oneBit), grey));
  EXPECT_NE(Log::Lines().back().find("effectMat is none"), std::string::npos);
}

TEST_F(DrawingEffectsTest, TheDepthBasedEffectsAskTheirCameraForDepthAndNormals) {
  // Each effect gets a camera of its own, so a request by one can't be mistaken for another's.
  auto camera = [&](auto add) {
    GameObject& object = runtime->CreateObject("Camera");
    Camera& c = object.AddComponent<Camera>();
    add(object);
    return &c;
  };
  Camera* plain = camera([](GameObject& o) { o.AddComponent<OneBitEffects>(); });
  Camera* simple = camera([](GameObject& o) { o.AddComponent<DrawingEffectSimple>(); });
  Camera* drawing = camera([](GameObject& o) { o.AddComponent<DrawingEffect>(); });
  Camera* depth = camera([](GameObject& o) { o.AddComponent<OneBitEffectsDepthAndNormal>(); });
  RunFrames(1);
  EXPECT_EQ(plain->depthTextureMode, Camera::DepthTextureMode::None);
  for (Camera* c : {simple, drawing, depth}) EXPECT_EQ(c->depthTextureMode, Camera::DepthTextureMode::DepthNormals);
}

}  // namespace
}  // namespace tov::testing
