// Shader files, materials and the image-pass operations, drawn offscreen and read back.
#include "engine/render/shader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

// Tests write small GLSL files into the assets, look them up with Shader::Find, wrap them in a
// Material and blit them onto render textures, whose pixels are read back. What a file declares
// before its first #pass is shared by the passes below it. Draw and Fill prepare the images the
// shader under test then reads or overwrites. Textures borrowed from Graphics are given back by
// whoever took them, and some tests count those in use to catch one that is kept.
class ShaderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WriteAsset("shaders/Test/Fill.glsl", "uniform vec4 color;\n#pass\nvoid main() { fragColor = color; }\n");
    WriteAsset("shaders/Test/Gradient.glsl", "#pass\nvoid main() { fragColor = vec4(vUv, 0.25, 1.0); }\n");
  }

  // A failed check is recorded and the function carries on, as gtest's ASSERT macros can't be used
  // where a value is returned. Testing `shader` first keeps a null one from being dereferenced.
  std::unique_ptr<Material> MaterialOf(const std::string& shaderName) {
    std::shared_ptr<Shader> shader = Shader::Find(Runtime::Current().GetAssets(), shaderName);
    EXPECT_NE(shader, nullptr) << shaderName;
    EXPECT_TRUE(shader && shader->IsSupported()) << ::testing::PrintToString(Log::Lines());
    return std::make_unique<Material>(shader);
  }

  // Draws a shader that reads no image into `target`.
  void Draw(RenderTexture& target, const Material& material) {
    // Blit takes a source even when the shader ignores it, so a 1x1 texture fills the place. It
    // goes back at once and doesn't disturb the counts the tests make.
    RenderTexture& unused = Graphics::GetTemporary(1, 1);
    Graphics::Blit(unused, target, material, 0);
    Graphics::ReleaseTemporary(unused);
  }

  void Fill(RenderTexture& target, glm::vec4 color) {
    std::unique_ptr<Material> fill = MaterialOf("Test/Fill");
    fill->SetColor("color", color);
    Draw(target, *fill);
  }
};

TEST_F(ShaderTest, AShaderFileWithoutPassesCopiesTheImageUnchanged) {
  WriteAsset("shaders/Test/NoPasses.glsl", "// helpers only, no pass\nfloat Unused(float x) { return x; }\n");
  RenderTexture& source = Graphics::GetTemporary(16, 8);
  RenderTexture& destination = Graphics::GetTemporary(16, 8);
  // The gradient differs from pixel to pixel, so a flipped or shifted copy would be noticed. The
  // magenta in the destination shows up a blit that draws nothing.
  Draw(source, *MaterialOf("Test/Gradient"));
  Fill(destination, {1, 0, 1, 1});

  std::unique_ptr<Material> noPasses = MaterialOf("Test/NoPasses");
  EXPECT_EQ(noPasses->PassCount(), 0);
  Graphics::BlitAllPasses(source, destination, *noPasses);
  EXPECT_EQ(Graphics::ReadPixels(destination), Graphics::ReadPixels(source));
  // The two are `source` and `destination`; those Draw borrowed are back already.
  EXPECT_EQ(Graphics::TemporariesInUse(), 2u);
  Graphics::ReleaseTemporary(source);
  Graphics::ReleaseTemporary(destination);
}

TEST_F(ShaderTest, AThreePassMaterialAppliesItsPassesInOrderEachReadingThePreviousOutput) {
  // From black: (0.5, 0, 0) -> (0.5, 0.25, 0) -> (0.5, 0.25, 0.75). Any other order, or a
  // pass reading the original image, ends elsewhere.
  WriteAsset("shaders/Test/ThreePasses.glsl", R"(uniform float lift;
vec4 Source() { return texture(_MainTex, vUv); }
#pass
void main() { vec4 c = Source(); fragColor = vec4(c.r + lift, c.g, c.b, 1.0); }
#pass
void main() { vec4 c = Source(); fragColor = vec4(c.r, c.r * 0.5, c.b, 1.0); }
#pass
void main() { vec4 c = Source(); fragColor = vec4(c.r, c.g, c.g + c.r, 1.0); }
)");
  std::unique_ptr<Material> material = MaterialOf("Test/ThreePasses");
  ASSERT_EQ(material->PassCount(), 3);
  material->SetFloat("lift", 0.5f);
  RenderTexture& source = Graphics::GetTemporary(8, 8);
  RenderTexture& destination = Graphics::GetTemporary(8, 8);
  Fill(source, {0, 0, 0, 1});

  Graphics::BlitAllPasses(source, destination, *material);
  // Green is 0.5 * 0.5 and blue is 0.25 + 0.5. Had the last pass read the black source instead of
  // the second pass's output, the pixel would be black.
  EXPECT_TRUE(Near(PixelAt(destination, 4, 4), ToRgba({0.5f, 0.25f, 0.75f, 1.0f})));
  EXPECT_EQ(Graphics::TemporariesInUse(), 2u) << "BlitAllPasses keeps none of its own";
  Graphics::ReleaseTemporary(source);
  Graphics::ReleaseTemporary(destination);
  EXPECT_EQ(Graphics::TemporariesInUse(), 0u);
}

TEST_F(ShaderTest, MaterialParametersReachTheUniformsOfTheirNames) {
  WriteAsset("shaders/Test/Parameters.glsl", R"(uniform float amount;
uniform vec2 offset;
uniform vec4 tint;
uniform float unset;
uniform sampler2D _Overlay;
uniform sampler2D _Picture;
uniform sampler2D _UnsetTexture;
#pass
void main() { fragColor = vec4(amount, offset.y, unset, 1.0); }
#pass
void main() { fragColor = tint; }
#pass
void main() { fragColor = texture(_Overlay, vUv) * 0.5 + texture(_MainTex, vUv) * 0.5; }
#pass
void main() { fragColor = texture(_Picture, vUv); }
#pass
void main() { fragColor = texture(_UnsetTexture, vUv) + vec4(0.0, 0.0, 0.0, 1.0); }
)");
  RenderTexture& source = Graphics::GetTemporary(4, 4);
  RenderTexture& overlay = Graphics::GetTemporary(4, 4);
  RenderTexture& out = Graphics::GetTemporary(4, 4);
  Fill(source, {1, 0, 0, 1});
  Fill(overlay, {0, 1, 0, 1});
  const std::vector<std::uint8_t> blue(4 * 4 * 4, 0);
  std::vector<std::uint8_t> picture = blue;
  // Sets bytes 2 and 3 of each four, which turns the zeroed buffer into opaque blue.
  for (std::size_t i = 0; i < picture.size(); i += 4) picture[i + 2] = picture[i + 3] = 255;

  std::unique_ptr<Material> material = MaterialOf("Test/Parameters");
  material->SetFloat("amount", 0.4f);
  // The shader's `offset` is a vec2, so only the first two numbers count. Pass 0 shows the second,
  // 0.6, as green; the nines must have no effect.
  material->SetVector("offset", {0.0f, 0.6f, 9.0f, 9.0f});
  material->SetColor("tint", {0.2f, 0.4f, 0.6f, 0.8f});
  material->SetTexture("_Overlay", overlay);
  material->SetTexture("_Picture", Texture::FromPixels(4, 4, picture.data(), "blue"));
  material->SetFloat("notInTheShader", 3.0f);  // kept, and ignored when drawing
  // Numbers, colours and textures share one list in the order they were set, and a name the shader
  // lacks is listed too.
  EXPECT_EQ(material->SetOrder(),
            (std::vector<std::string>{"amount", "offset", "tint", "_Overlay", "_Picture", "notInTheShader"}));

  struct Case {
    int pass;
    Rgba expected;
  };
  // Pass 0 puts `unset` in blue, so a float nobody set must read 0. Pass 2 adds half the green
  // overlay to half the red source, giving 0.5, 0.5, 0. Pass 4 samples a texture nobody set, which
  // must add no colour to the opaque black.
  for (const Case& c : std::vector<Case>{{0, ToRgba({0.4f, 0.6f, 0.0f, 1.0f})},
                                         {1, ToRgba({0.2f, 0.4f, 0.6f, 0.8f})},
                                         {2, ToRgba({0.5f, 0.5f, 0.0f, 1.0f})},
                                         {3, ToRgba({0.0f, 0.0f, 1.0f, 1.0f})},
                                         {4, ToRgba({0.0f, 0.0f, 0.0f, 1.0f})}}) {
    SCOPED_TRACE(c.pass);
    Graphics::Blit(source, out, *material, c.pass);
    EXPECT_TRUE(Near(PixelAt(out, 1, 1), c.expected));
  }
  // A second material of the same shader does not inherit the first one's values.
  Material fresh(material->SharedShader());
  // GL uniforms keep their last value between draws with the same program, so unset ones have to
  // be cleared. Leftovers from the first material would show here as 0.4 red and 0.6 green.
  Graphics::Blit(source, out, fresh, 0);
  EXPECT_TRUE(Near(PixelAt(out, 1, 1), ToRgba({0, 0, 0, 1})));
  // The five passes are numbered 0 to 4, so 5 is the first number out of range.
  EXPECT_THROW(Graphics::Blit(source, out, fresh, 5), std::out_of_range);
  for (RenderTexture* t : {&source, &overlay, &out}) Graphics::ReleaseTemporary(*t);
}

TEST_F(ShaderTest, AShaderThatFailsToCompileIsLoggedWithItsNameAndMessageAndUnsupported) {
  WriteAsset("shaders/Test/Broken.glsl",
             "uniform float amount;\n"
             "#pass\n"
             "void main() { fragColor = vec4(amount); }\n"
             "#pass\n"
             "void main() {\n"
             "  fragColor = undeclaredThing;\n"
             "}\n");
  std::shared_ptr<Shader> broken = Shader::Find(Runtime::Current().GetAssets(), "Test/Broken");
  ASSERT_NE(broken, nullptr);
  // Pass 0 compiles and pass 1 doesn't: one bad pass makes the whole shader unsupported, though
  // both are still counted. Only the bad one is logged.
  EXPECT_FALSE(broken->IsSupported());
  EXPECT_EQ(broken->PassCount(), 2);
  ASSERT_EQ(Log::Lines().size(), 1u) << ::testing::PrintToString(Log::Lines());
  const std::string& line = Log::Lines().front();
  for (const std::string part :
       {"\"Test/Broken\"", "shaders/Test/Broken.glsl", "pass 1", "fragment stage does not compile", "undeclaredThing"})
    EXPECT_NE(line.find(part), std::string::npos) << line;
  // `undeclaredThing` stands on the sixth line of the whole file but the second after its #pass,
  // so cutting the file into passes must not restart the line numbers.
  EXPECT_NE(line.find(":6("), std::string::npos) << "the compiler names the file's own line: " << line;

  // The failed shader is kept and the same object returned, so asking again neither compiles nor
  // logs again. A file that doesn't exist gives null instead.
  EXPECT_EQ(Shader::Find(Runtime::Current().GetAssets(), "Test/Broken"), broken);
  EXPECT_EQ(Log::Lines().size(), 1u) << "compiled and logged once";
  EXPECT_EQ(Shader::Find(Runtime::Current().GetAssets(), "Test/Absent"), nullptr);

  // Drawing through it degrades to a copy.
  RenderTexture& source = Graphics::GetTemporary(4, 4);
  RenderTexture& out = Graphics::GetTemporary(4, 4);
  Fill(source, {0, 1, 0, 1});
  Material material(broken);
  Graphics::BlitAllPasses(source, out, material);
  EXPECT_TRUE(Near(PixelAt(out, 2, 2), ToRgba({0, 1, 0, 1})));
  Graphics::ReleaseTemporary(source);
  Graphics::ReleaseTemporary(out);
}

TEST_F(ShaderTest, TemporariesOfASizeAreReusedOnceReleased) {
  RenderTexture* first = &Graphics::GetTemporary(8, 8);
  Graphics::ReleaseTemporary(*first);
  RenderTexture& again = Graphics::GetTemporary(8, 8);
  EXPECT_EQ(&again, first);
  // `again` still holds the one 8x8 texture handed out so far, so a second request of that size
  // needs another.
  RenderTexture& other = Graphics::GetTemporary(8, 8);
  RenderTexture& wide = Graphics::GetTemporary(16, 8);
  EXPECT_NE(&other, first);
  EXPECT_EQ(wide.Width(), 16);
  // `first` and `again` are the same texture, so three are out: that one, `other` and `wide`.
  EXPECT_EQ(Graphics::TemporariesInUse(), 3u);
  for (RenderTexture* t : {&again, &other, &wide}) Graphics::ReleaseTemporary(*t);
  EXPECT_EQ(Graphics::TemporariesInUse(), 0u);
}

}  // namespace
}  // namespace tov::testing
