// Image passes of effects run outside a frame: the game's shaders copied into the test's
// asset folder, a patterned source image, and how far a result lies from the source.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/game_object.h"
#include "src/effects/effect_base.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {

using Pixels = std::vector<std::uint8_t>;

// Copies assets/shaders into the test's asset folder; call before the first Shader::Find.
inline void CopyGameShaders(const std::filesystem::path& assets) {
  std::filesystem::copy(std::filesystem::path(TOVENRA_ASSET_DIR) / "shaders", assets / "shaders",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// The largest difference of any colour channel, in 1/255 steps.
inline int MaxDifference(const Pixels& a, const Pixels& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (i % 4 != 3) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
  return most;
}

// The share of pixels with some colour channel more than `threshold` steps apart.
inline double ChangedShare(const Pixels& a, const Pixels& b, int threshold) {
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(int(a[i + c]) - int(b[i + c])) > threshold) {
        ++changed;
        break;
      }
    }
  }
  return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
}

class EffectRenderTest : public RenderTest {
 protected:
  // Portrait-shaped, and large enough that a swirl that does not vanish shows at hard edges.
  static constexpr int cImageWidth = 216;
  static constexpr int cImageHeight = 384;

  EffectRenderTest() { CopyGameShaders(assets); }

  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    source = RenderTexture::CreateOwned(cImageWidth, cImageHeight);
    destination = RenderTexture::CreateOwned(cImageWidth, cImageHeight);
    Paint(*source, cPattern);
    sourcePixels = Graphics::ReadPixels(*source);
  }

  // Fills `target` through the one pass of `shaderText` (which ignores its input).
  void Paint(RenderTexture& target, const char* shaderText) {
    std::unique_ptr<RenderTexture> blank = RenderTexture::CreateOwned(target.Width(), target.Height());
    Material paint(Shader::FromSource("test/Paint", shaderText));
    Graphics::Blit(*blank, target, paint, 0);
  }

  template <class T>
  T& AddEffect() {
    return runtime->CreateObject("Effect").AddComponent<T>();
  }

  // The effect's image pass from the source into the destination, read back.
  Pixels Run(EffectBase& effect) {
    effect.OnRenderImage(*source, *destination);
    return Graphics::ReadPixels(*destination);
  }

  // Checks of 6-pixel cells in two colours, lightened towards the top right and crossed by
  // a dark ring: hard edges everywhere, no symmetry a swirl could hide in.
  static constexpr const char* cPattern = R"(
#pass
void main() {
  vec2 cell = floor(gl_FragCoord.xy / 6.0);
  vec3 c = mix(vec3(0.95, 0.7, 0.45), vec3(0.25, 0.45, 0.85), mod(cell.x + cell.y, 2.0));
  c += 0.1 * vec3(vUv, 0.0);
  c *= 1.0 - 0.6 * step(abs(length(vUv - vec2(0.45, 0.55)) - 0.25), 0.04);
  fragColor = vec4(c, 1.0);
}
)";

  std::unique_ptr<RenderTexture> source;
  std::unique_ptr<RenderTexture> destination;
  Pixels sourcePixels;
};

}  // namespace tov::testing
