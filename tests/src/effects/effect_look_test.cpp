// How the game's own shaders look where a player would notice a fault: streaks without
// ripples on a phone-sized image, scanlines on every phone height, warps that keep the
// background in the corners, a glow that leaves the warm background alone, paper laid at
// its own pixel size, and a displacement map that moves nothing on average.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_builder.h"
#include "src/effects/film.h"
#include "src/effects/glow.h"
#include "src/effects/kaleidoscope.h"
#include "src/effects/shaker.h"
#include "src/effects/twist.h"
#include "tests/src/effects/effect_render_fixture.h"

namespace tov {
namespace {

using testing::Pixels;

class EffectLookTest : public testing::EffectRenderTest {
 protected:
  // A source of its own size, painted by `shaderText`.
  void UseSource(int width, int height, const char* shaderText) {
    source = RenderTexture::CreateOwned(width, height);
    destination = RenderTexture::CreateOwned(width, height);
    Paint(*source, shaderText);
  }
  static testing::Rgba At(const Pixels& pixels, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

TEST_F(EffectLookTest, TheFullShakeBlurIsSmoothAlongAPhoneHighStreak) {
  // Thin bright lines across a phone's height, at a spacing no tap grid divides: taps
  // spaced wider than a pixel or two leave a ripple along the streak.
  constexpr int cStreakWidth = 8, cStreakHeight = 1920;
  UseSource(cStreakWidth, cStreakHeight,
            "#pass\nvoid main() { fragColor = vec4(vec3(step(0.75, fract(gl_FragCoord.y / 9.7))), 1.0); }\n");
  RunFrames(1);
  Shaker& shaker = AddEffect<Shaker>();
  shaker.SetVal(100.0f);  // at 0 s: straight up, 0.7 of the height
  const Pixels after = Run(shaker);
  int low = 255, high = 0;
  for (int y = cStreakHeight / 2 - 100; y < cStreakHeight / 2 + 100; ++y) {
    low = std::min(low, At(after, cStreakWidth, 4, y).r);
    high = std::max(high, At(after, cStreakWidth, 4, y).r);
  }
  EXPECT_LE(high - low, 2) << "the streak's middle runs from " << low << " to " << high;
}

TEST_F(EffectLookTest, FilmScanlinesShowOnEveryPhoneHeight) {
  for (int height : {960, 1334, 1920, 2400}) {
    UseSource(4, height, "#pass\nvoid main() { fragColor = vec4(0.8, 0.8, 0.8, 1.0); }\n");
    Film& film = AddEffect<Film>();
    film.nIntensity = 0.0f;  // the default lines alone
    const Pixels after = Run(film);
    int low = 255, high = 0;
    for (int y = 0; y < height; ++y) {
      low = std::min(low, At(after, 4, 1, y).r);
      high = std::max(high, At(after, 4, 1, y).r);
    }
    EXPECT_GE(high - low, 25) << height << " pixels high";
    // Lines whole pixels apart (three, for the default count on these heights) fall on the
    // same rows all the way down: no moire.
    for (int y = 0; y + 3 < height; ++y)
      ASSERT_EQ(At(after, 4, 1, y).r, At(after, 4, 1, y + 3).r) << height << " pixels high, row " << y;
  }
}

TEST_F(EffectLookTest, WarpsKeepTheBackgroundInTheCorners) {
  // A disc of colour in the middle of a plain background, as a portrait sits on the camera's.
  const char* disc = R"(
#pass
void main() {
  vec2 p = (vUv - 0.5) * vec2(_MainTex_TexelSize.z * _MainTex_TexelSize.y, 1.0);
  fragColor = length(p) < 0.22 ? vec4(0.9, 0.6, 0.1, 1.0) : vec4(0.99, 0.94, 0.86, 1.0);
}
)";
  UseSource(cImageWidth, cImageHeight, disc);
  const Pixels before = Graphics::ReadPixels(*source);
  Twist& twist = AddEffect<Twist>();
  twist.SetVal(0.1f);
  Kaleidoscope& kaleidoscope = AddEffect<Kaleidoscope>();
  for (EffectBase* effect : std::initializer_list<EffectBase*>{&twist, &kaleidoscope}) {
    const Pixels after = Run(*effect);
    int detached = 0;
    for (int y = 0; y < cImageHeight; ++y) {
      for (int x = 0; x < cImageWidth; ++x) {
        const bool corner =
            (x < cImageWidth / 5 || x >= cImageWidth * 4 / 5) && (y < cImageHeight / 6 || y >= cImageHeight * 5 / 6);
        if (corner && !testing::Near(At(after, cImageWidth, x, y), At(before, cImageWidth, 0, 0), 3)) ++detached;
      }
    }
    EXPECT_EQ(detached, 0) << effect->Type().name;
  }
}

TEST_F(EffectLookTest, GlowLightensNearWhiteButNotTheWarmBackground) {
  constexpr int cGlowWidth = 540, cGlowHeight = 960;  // the halo reaches 1.2% of the height
  UseSource(cGlowWidth, cGlowHeight, R"(
#pass
void main() {
  fragColor = length(gl_FragCoord.xy - vec2(270.0, 480.0)) < 48.0 ? vec4(1.0) : vec4(0.99, 0.94, 0.86, 1.0);
}
)");
  const Pixels before = Graphics::ReadPixels(*source);
  const Pixels after = Run(AddEffect<Glow>());
  EXPECT_TRUE(testing::Near(At(after, cGlowWidth, 5, 5), At(before, cGlowWidth, 5, 5), 1));
  // Just outside the white spot, its halo.
  EXPECT_GT(At(after, cGlowWidth, 270, 480 + 51).b, At(before, cGlowWidth, 270, 480 + 51).b + 1);
}

TEST_F(EffectLookTest, TheOverlayLaysThePaperAtItsOwnPixelSize) {
  // A 4 x 4 paper of distinct greys multiplied over white shows itself texel for pixel.
  std::vector<std::uint8_t> paper(4 * 4 * 4);
  for (int i = 0; i < 16; ++i) {
    paper[i * 4] = paper[i * 4 + 1] = paper[i * 4 + 2] = static_cast<std::uint8_t>(40 + 12 * i);
    paper[i * 4 + 3] = 255;
  }
  UseSource(20, 12, "#pass\nvoid main() { fragColor = vec4(1.0); }\n");
  Material overlay(Shader::Find(Runtime::Current().GetAssets(), "Drawing/Overlay"));
  overlay.SetFloat("_Intensity", 1.0f);
  overlay.SetVector("_UV_Transform", {1.0f, 0.0f, 0.0f, 1.0f});
  overlay.SetTexture("_Overlay", Texture::FromPixels(4, 4, paper.data(), "test paper"));
  Graphics::Blit(*source, *destination, overlay, 2);  // Multiply
  const Pixels after = Graphics::ReadPixels(*destination);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Read back top row first, as the paper was given.
      const int expected = 40 + 12 * ((y % 4) * 4 + x % 4);
      ASSERT_NEAR(At(after, 20, x, y).r, expected, 1) << "pixel " << x << ", " << y;
    }
  }
}

TEST(ShippedEffectAssetsTest, TheDisplacementMapMovesNothingOnAverage) {
  const std::string file = (std::filesystem::path(TOVENRA_ASSET_DIR) / "textures" / "displacement.png").string();
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgba = stbi_load(file.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(rgba, nullptr) << file;
  double red = 0.0, green = 0.0;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  for (std::size_t i = 0; i < pixels; ++i) {
    red += rgba[i * 4];
    green += rgba[i * 4 + 1];
  }
  stbi_image_free(rgba);
  EXPECT_NEAR(red / static_cast<double>(pixels), 128.0, 1.0);
  EXPECT_NEAR(green / static_cast<double>(pixels), 128.0, 1.0);
}

TEST(ShippedEffectAssetsTest, EveryShippedDrawingEffectBlendsInAModeThatShowsOnWhite) {
  // Overlay (the fields' default) leaves white white, so lines and paper would vanish from
  // a white image; the scenes pick Multiply.
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TOVENRA_ASSET_DIR) / "scenes")) {
    const nlohmann::json scene = SceneBuilder::ReadJsonFile(entry.path(), FileKind::Scene);
    std::vector<const nlohmann::json*> objects;
    for (const auto& o : scene["objects"]) objects.push_back(&o);
    while (!objects.empty()) {
      const nlohmann::json& object = *objects.back();
      objects.pop_back();
      if (object.contains("children"))
        for (const auto& child : object["children"]) objects.push_back(&child);
      if (!object.contains("components")) continue;
      for (const auto& component : object["components"]) {
        const std::string type = component["type"];
        std::vector<const char*> modes;
        if (type == "DrawingEffectSimple") modes = {"textureBlendMode"};
        if (type == "DrawingEffect") modes = {"blendMode", "blendMode2"};
        if (type == "OneBitEffects" || type == "OneBitEffectsDepthAndNormal") modes = {"blendMode"};
        for (const char* mode : modes) {
          ++checked;
          const nlohmann::json& fields = component["fields"];
          EXPECT_EQ(fields.contains(mode) ? fields[mode].get<std::string>() : "Overlay", "Multiply")
              << entry.path().filename() << ": " << type << "." << mode;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tov
