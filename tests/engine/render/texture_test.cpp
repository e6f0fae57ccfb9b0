// Textures decoded from files and made from pixels, drawn offscreen and read back.
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

class TextureTest : public RenderTest {
 protected:
  // Draws `picture` over the whole of `target`, pixel for pixel.
  void DrawPicture(const std::shared_ptr<Texture>& picture, RenderTexture& target) {
    WriteAsset("shaders/Test/Picture.glsl",
               "uniform sampler2D _Picture;\n#pass\nvoid main() { fragColor = texture(_Picture, vUv); }\n");
    Material material(Shader::Find(Runtime::Current().GetAssets(), "Test/Picture"));
    material.SetTexture("_Picture", picture);
    RenderTexture& unused = Graphics::GetTemporary(1, 1);
    Graphics::Blit(unused, target, material, 0);
    Graphics::ReleaseTemporary(unused);
  }
};

TEST_F(TextureTest, AnImageIsDrawnTopRowUpWhetherDecodedOrGivenAsPixels) {
  // Three rows, so the middle one stays where it is while the others trade places.
  const std::vector<Rgba> rows = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}};
  constexpr int cSide = 2;
  std::vector<std::uint8_t> rgba;
  for (const Rgba& row : rows)
    for (int x = 0; x < cSide; ++x)
      rgba.insert(rgba.end(), {std::uint8_t(row.r), std::uint8_t(row.g), std::uint8_t(row.b), std::uint8_t(row.a)});
  WritePng(assets / "textures" / "rows.png", cSide, 3, rgba);

  for (const auto& [label, texture] :
       {std::pair{"decoded", Texture::FromAsset(Runtime::Current().GetAssets(), "textures/rows.png")},
        std::pair{"pixels", Texture::FromPixels(cSide, 3, rgba.data(), "rows")}}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(texture->Width(), cSide);
    EXPECT_EQ(texture->Height(), 3);
    RenderTexture& target = Graphics::GetTemporary(cSide, 3);
    DrawPicture(texture, target);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < cSide; ++x)
        EXPECT_EQ(PixelAt(target, x, y), rows[static_cast<std::size_t>(y)]) << x << "," << y;
    Graphics::ReleaseTemporary(target);
  }
}

}  // namespace
}  // namespace tov::testing
