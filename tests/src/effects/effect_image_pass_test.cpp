// The image pass every effect shares: passes applied in order through pooled temporaries,
// all of them back in the pool afterwards; the material given up on disable; and effects
// that cannot run switching themselves off at creation.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "src/effects/effect_template.h"
#include "src/effects/glow.h"
#include "src/effects/shaker.h"
#include "src/effects/twist.h"
#include "tests/src/effects/effect_render_fixture.h"

namespace tov {
namespace {

using testing::MaxDifference;
using testing::Near;
using testing::PixelAt;
using testing::Pixels;
using testing::Rgba;

class ImagePassTest : public testing::EffectRenderTest {
 protected:
  // Glow has no parameters, so a test shader written under its name runs as it is.
  Glow& GlowWithShader(const char* text) {
    WriteAsset("shaders/Custom/Glow.glsl", text);
    return AddEffect<Glow>();
  }
};

TEST_F(ImagePassTest, EveryGameEffectCompilesAndRunsHere) {
  for (const char* type :
       {"Twist", "Shaker", "ColorControl", "Displacement", "DotMatrix", "DotScreen", "EffectTemplate", "Film", "Glow",
        "Kaleidoscope", "Outline", "OutlineMod", "RGBShift", "Slitscan", "Swill"}) {
    auto& effect =
        static_cast<EffectBase&>(runtime->CreateObject(type).AddComponentOfType(*ComponentRegistry::Find(type)));
    EXPECT_TRUE(effect.Enabled()) << type << ": " << ::testing::PrintToString(Log::Lines());
    const std::size_t taken = Graphics::TemporariesInUse();
    Run(effect);
    EXPECT_EQ(Graphics::TemporariesInUse(), taken) << type;
  }
}

TEST_F(ImagePassTest, AShaderWithoutPassesCopiesTheImage) {
  Glow& glow = GlowWithShader("// no passes\n");
  ASSERT_EQ(glow.material()->PassCount(), 0);
  const std::size_t taken = Graphics::TemporariesInUse();
  EXPECT_EQ(Run(glow), sourcePixels);
  EXPECT_EQ(Graphics::TemporariesInUse(), taken);
}

TEST_F(ImagePassTest, PassesRunInOrderEachReadingThePreviousOutput) {
  Paint(*source, "#pass\nvoid main() { fragColor = vec4(0.8, 0.2, 0.6, 1.0); }\n");
  // Each order of these three steps gives a different red.
  Glow& glow = GlowWithShader(R"(
vec4 In() { return texture(_MainTex, vUv); }
#pass
void main() { fragColor = vec4(In().rgb * 0.5, 1.0); }
#pass
void main() { fragColor = vec4(In().rgb + 0.25, 1.0); }
#pass
void main() { vec3 c = In().rgb; fragColor = vec4(c * c, 1.0); }
)");
  const std::size_t taken = Graphics::TemporariesInUse();
  glow.OnRenderImage(*source, *destination);
  // red: 0.8 -> 0.4 -> 0.65 -> 0.4225; green: 0.2 -> 0.1 -> 0.35 -> 0.1225; blue: 0.6 -> 0.3 -> 0.55 -> 0.3025
  EXPECT_TRUE(Near(PixelAt(*destination, 10, 10), Rgba{108, 31, 77, 255}));
  EXPECT_EQ(Graphics::TemporariesInUse(), taken);
}

TEST_F(ImagePassTest, AReEnabledEffectWorksWithAFreshMaterial) {
  Twist& twist = AddEffect<Twist>();
  twist.material()->SetFloat("marker", 1.0f);
  twist.SetEnabled(false);
  EXPECT_FALSE(twist.material()->GetFloat("marker")) << "disabling gave the material up";
  twist.SetEnabled(true);
  twist.SetVal(0.1f);
  EXPECT_GT(testing::ChangedShare(Run(twist), sourcePixels, 40), 0.4);
}

TEST_F(ImagePassTest, EffectTemplateSendsOnlyWhatItsPropertiesWrite) {
  EffectTemplate& shift = AddEffect<EffectTemplate>();
  shift.amount(0.02f);
  shift.angle(0.0f);
  EXPECT_GT(MaxDifference(Run(shift), sourcePixels), 100);

  shift.SetEnabled(false);
  shift.SetEnabled(true);
  EXPECT_EQ(MaxDifference(Run(shift), sourcePixels), 0) << "the shader's default amount is 0";
  EXPECT_FALSE(shift.material()->GetFloat("amount"));
  EXPECT_FLOAT_EQ(shift.amount(), 0.02f) << "the field keeps its value";

  shift.amount(0.02f);
  EXPECT_GT(MaxDifference(Run(shift), sourcePixels), 100);
}

// A camera over a scene of one sprite, to see what a frame draws with and without effects.
class EffectFrameTest : public testing::RenderTest {
 protected:
  EffectFrameTest() {
    WriteCellAtlas("cells", {{0.9f, 0.3f, 0.2f, 1.0f}});
    camera = &runtime->CreateObject("Camera");
    camera->transform.localPosition = {0.0f, 0.0f, -10.0f};
    camera->AddComponent<Camera>().orthographicSize = 5.0f;
    GameObject& sprite = runtime->CreateObject("Sprite");
    sprite.transform.localPosition = {1.5f, 0.0f, 0.0f};
    sprite.AddComponent<SpriteRenderer>().sprite =
        SpriteRef::FromAssetName(Runtime::Current().GetAssets(), "cells/cell0");
  }

  // The screen and the number of full-screen draws of one frame.
  std::pair<Pixels, int> Frame() {
    RunFrames(1);
    return {runtime->GetRenderer()->ReadScreen(), Stats().blits};
  }

  GameObject* camera = nullptr;
};

TEST_F(EffectFrameTest, AOnePassEffectCostsOneDrawOntoTheScreen) {
  const auto [plain, plainBlits] = Frame();
  EXPECT_EQ(plainBlits, 0) << "the camera draws onto the screen";
  testing::CopyGameShaders(assets);
  Twist& twist = camera->AddComponent<Twist>();
  ASSERT_TRUE(twist.Enabled());
  twist.SetVal(0.1f);
  const auto [twisted, twistedBlits] = Frame();
  EXPECT_EQ(twistedBlits, 1);
  EXPECT_NE(twisted, plain);
  EXPECT_EQ(Stats().temporariesInUse, 0u);
}

TEST_F(EffectFrameTest, AnEffectThatWouldChangeNothingIsSkipped) {
  const auto [plain, plainBlits] = Frame();
  testing::CopyGameShaders(assets);
  Twist& twist = camera->AddComponent<Twist>();
  Shaker& shaker = camera->AddComponent<Shaker>();
  RunFrames(61);  // at 1 s, so that a blur's direction is not an axis
  struct Case {
    float twistVal;
    float shakerVal;
    int blits;
  };
  // The game's arithmetic at distortion 0 and 100, and each effect alone.
  for (const Case& c : {Case{0.0f, 0.0f, 0}, Case{0.00005f, 30.0f, 0}, Case{0.1f, 30.0f, 1}, Case{0.0f, 100.0f, 2},
                        Case{0.1f, 100.0f, 3}}) {
    SCOPED_TRACE(c.twistVal);
    twist.SetVal(c.twistVal);
    shaker.SetVal(c.shakerVal);
    const auto [screen, blits] = Frame();
    EXPECT_EQ(blits, c.blits);
    EXPECT_EQ(screen == plain, c.blits == 0);
    EXPECT_EQ(twist.IsIdentity(), c.twistVal < 0.0001f);
    EXPECT_EQ(shaker.IsIdentity(), c.shakerVal <= 30.0f);
    EXPECT_EQ(shaker.material()->GetFloat("blur_vec_x"), shaker.blur_vec_x) << "a skipped effect still sends";
  }
  EXPECT_FALSE(Twist().IsIdentity()) << "the defaults twist";
}

// An effect whose shader cannot run switches itself off at creation and never draws. Shaders
// are looked up once per run, so each case is a test of its own.
class CannotRunTest : public EffectFrameTest {
 protected:
  void ExpectSwitchedOffAndNeverDrawn() {
    const auto [plain, plainBlits] = Frame();
    Twist& twist = camera->AddComponent<Twist>();
    EXPECT_FALSE(twist.Enabled());
    const auto [screen, blits] = Frame();
    EXPECT_EQ(blits, plainBlits);
    EXPECT_EQ(screen, plain);
  }
};

TEST_F(CannotRunTest, ShaderMissing) { ExpectSwitchedOffAndNeverDrawn(); }

TEST_F(CannotRunTest, ShaderMissingAndSwitchedOnAnywayPassesTheImageThroughLoggedOnce) {
  const auto [plain, plainBlits] = Frame();
  Twist& twist = camera->AddComponent<Twist>();
  twist.SetEnabled(true);  // as the effect mixer does
  Frame();
  const auto [screen, blits] = Frame();
  EXPECT_EQ(screen, plain) << "the camera's image, not what the target held before";
  EXPECT_EQ(blits, 1) << "one copy";
  ASSERT_EQ(Log::Lines().size(), 1u) << ::testing::PrintToString(Log::Lines());
  EXPECT_NE(Log::Lines()[0].find("Camera Twist: shaderName: no shader \"Custom/Twist\""), std::string::npos)
      << Log::Lines()[0];
}

TEST_F(CannotRunTest, ShaderNotCompiling) {
  WriteAsset("shaders/Custom/Twist.glsl", "#pass\nvoid main() { nonsense; }\n");
  ExpectSwitchedOffAndNeverDrawn();
}

}  // namespace
}  // namespace tov
