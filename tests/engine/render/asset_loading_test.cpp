// Textures, atlases, sprites and shaders loaded by name in runs without GL: scenes with
// sprite fields load headless, and every broken file is refused naming the file and entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_error.h"
#include "engine/automation/dump.h"
#include "engine/render/graphics.h"
#include "engine/render/render_assets.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/field_json.h"
#include "engine/scene/game_object.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

class AssetLoadingTest : public RuntimeTest {
 protected:
  // A 4x2 image: a red left half and a blue right half.
  void WriteTiles(const std::string& json) {
    // Four bytes per pixel, row by row from the top: 4 x 2 x 4 = 32 bytes. The tests here rely on
    // the image's size, not on its colours.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        const std::vector<std::uint8_t> c =
            x < 2 ? std::vector<std::uint8_t>{255, 0, 0, 255} : std::vector<std::uint8_t>{0, 0, 255, 255};
        rgba.insert(rgba.end(), c.begin(), c.end());
      }
    }
    WritePng(assets / "atlases" / "tiles.png", 4, 2, rgba);
    // The JSON goes beside the image, since an atlas looks up its "image" path from its own
    // folder.
    WriteAsset("atlases/tiles.json", json);
  }

  // The message of the AssetError `load` throws, or "" when it throws none.
  template <class F>
  static std::string AssetErrorOf(F&& load) {
    // Only AssetError is caught. Another kind of exception escapes and fails the test, so a loader
    // that throws the wrong type is noticed.
    try {
      load();
    } catch (const AssetError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(AssetLoadingTest, AnAtlasGivesEachSpriteItsTextureRectAndPivot) {
  WriteTiles(R"({"image": "tiles.png", "pixelsPerUnit": 2,
                 "sprites": {"red": {"rect": [0, 0, 2, 2], "pivot": [1, 0]}, "blueTop": {"rect": [2, 0, 2, 1]}}})");
  std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::FromAsset(Runtime::Current().GetAssets(), "tiles");
  // Comparing shared pointers compares addresses, so an equal but separately loaded atlas would
  // fail.
  EXPECT_EQ(atlas, SpriteAtlas::FromAsset(Runtime::Current().GetAssets(), "tiles")) << "loaded once and shared";
  EXPECT_EQ(atlas->SpriteCount(), 2u);
  EXPECT_EQ(atlas->Image()->Width(), 4);

  const Sprite* red = atlas->Find("red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->name, "tiles/red");
  EXPECT_EQ(red->size, glm::vec2(2, 2));
  EXPECT_EQ(red->pivot, glm::vec2(1, 0));
  EXPECT_EQ(red->pixelsPerUnit, 2.0f);
  // The order is left, bottom, right, top. The rect is 2 of 4 pixels wide and 2 of 2 high, which
  // gives 0 to 0.5 across and 0 to 1 up.
  EXPECT_EQ(red->uv, glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
  // Rows count from the top in the file and from the bottom in texture coordinates.
  const Sprite* blueTop = atlas->Find("blueTop");
  ASSERT_NE(blueTop, nullptr);
  // Across, 2/4 = 0.5 to 4/4 = 1. The rect covers only the top row of two, so it runs from 1 - 1/2
  // = 0.5 up to 1.
  EXPECT_EQ(blueTop->uv, glm::vec4(0.5f, 0.5f, 1.0f, 1.0f));
  // Pivots are in pixels from the rect's own corner, not the image's: half of 2x1 is (1, 0.5).
  EXPECT_EQ(blueTop->pivot, glm::vec2(1.0f, 0.5f)) << "the rect's centre when absent";
  EXPECT_EQ(atlas->Find("green"), nullptr);
}

TEST_F(AssetLoadingTest, ABrokenAtlasIsRefusedNamingTheFileAndTheEntry) {
  struct Case {
    std::string json;  // empty: no file at all
    std::vector<std::string> named;
  };
  // Each case lists the parts its message must contain. 1e400 is beyond a double, so the parser
  // refuses the text before pixelsPerUnit is looked at. The "big" rect starts at 2 and is 3 wide,
  // so it ends at 5 in an image 4 wide.
  const std::vector<Case> cases = {
      {"", {"atlases/tiles.json", "no such file"}},
      {R"({"image": "tiles.png", )", {"atlases/tiles.json", "not valid JSON"}},
      {R"({"image": "tiles.png", "pixelsPerUnit": 1e400, "sprites": {}})", {"atlases/tiles.json", "not valid JSON"}},
      {R"({"sprites": {}})", {"atlases/tiles.json", "\"image\""}},
      {R"({"image": "absent.png", "sprites": {}})", {"atlases/tiles.json", "absent.png", "no such file"}},
      {R"({"image": "tiles.png", "pixelsPerUnit": 0, "sprites": {}})", {"atlases/tiles.json", "pixelsPerUnit"}},
      {R"({"image": "tiles.png", "sprites": {"red": {"rect": [0, 0, 2]}}})", {"atlases/tiles.json", "\"red\"", "rect"}},
      {R"({"image": "tiles.png", "sprites": {"big": {"rect": [2, 0, 3, 2]}}})",
       {"atlases/tiles.json", "\"big\"", "inside the 4x2 image"}},
      {R"({"image": "tiles.png", "sprites": {"red": {"rect": [0, 0, 2, 2], "pivot": "middle"}}})",
       {"atlases/tiles.json", "\"red\"", "pivot"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Atlases are cached by name and each case reuses "tiles", so the cache is emptied to make
    // sure the case's own file is read.
    runtime->GetAssets().render.atlases.clear();
    // Without this, a case that wants no file would find the one an earlier case wrote.
    std::filesystem::remove(assets / "atlases" / "tiles.json");
    if (!c.json.empty()) WriteTiles(c.json);
    const std::string message = AssetErrorOf([] { SpriteAtlas::FromAsset(Runtime::Current().GetAssets(), "tiles"); });
    for (const std::string& part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

TEST_F(AssetLoadingTest, AMissingOrCorruptTextureIsRefusedNamingTheFile) {
  // The signature is whole, so the file passes for a PNG at first and must be refused for what
  // follows it.
  WriteAsset("textures/corrupt.png", "\x89PNG\r\n\x1a\n but nothing after the signature");
  WriteAsset("textures/notes.txt", "plain words");
  for (const std::string name : {"textures/absent.png", "textures/corrupt.png", "textures/notes.txt"}) {
    const std::string message = AssetErrorOf([&] { Texture::FromAsset(Runtime::Current().GetAssets(), name); });
    EXPECT_NE(message.find(name), std::string::npos) << message;
  }
  // An atlas whose image is corrupt names both files.
  WriteAsset("atlases/broken.json", R"({"image": "../textures/corrupt.png", "sprites": {}})");
  const std::string message = AssetErrorOf([] { SpriteAtlas::FromAsset(Runtime::Current().GetAssets(), "broken"); });
  EXPECT_NE(message.find("atlases/broken.json"), std::string::npos) << message;
  EXPECT_NE(message.find("corrupt.png"), std::string::npos) << message;
}

// Files that claim more than they hold (found by fuzzing): the decoder would set aside the
// claimed memory first, gigabytes for a file of a few bytes, so they are refused before it;
// and JPEG files.
TEST_F(AssetLoadingTest, ATextureClaimingMoreThanItHoldsIsRefusedBeforeDecoding) {
  // PNG stores its numbers with the highest byte first: 20000 is 0x4e20 and becomes the bytes 00
  // 00 4e 20.
  auto bigEndian = [](std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
  };
  // A chunk's checksum is not read, so it is left 0.
  auto chunk = [&](const char* type, std::uint32_t length, const std::string& data) {
    // The length is written as given and not taken from data, which lets a chunk claim a size it
    // does not have.
    return bigEndian(length) + type + data + std::string(4, '\0');
  };
  auto header = [&](std::uint32_t width, std::uint32_t height) {
    // Eight bits per channel, colour type 6 (RGBA), then default compression, filter and
    // interlace. With 4 bytes each for width and height, these five make up the 13 that IHDR
    // declares.
    const std::string rgba8 = {8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", 13, bigEndian(width) + bigEndian(height) + rgba8);
  };
  // In the first case 32x32 is an acceptable size, so only the IDAT chunk can be at fault: it
  // claims 2147483632 bytes and holds 11. The second ends right after its header, so the size must
  // be refused before the absence of pixel data matters.
  const std::pair<std::string, const char*> cases[] = {
      {header(32, 32) + bigEndian(0x7ffffff0u) + "IDAT" + "a few bytes", "a chunk runs past the end of the file"},
      {header(20000, 16), "20000x16 is larger than 8192 pixels on a side"},
      // JPEG is not decoded at all: the decoder's Huffman tables overflow on damaged files.
      {std::string("\xff\xd8\xff\xdb", 4) + "the start of a JPEG", "not a PNG image"},
  };
  for (const auto& [bytes, problem] : cases) {
    SCOPED_TRACE(problem);
    // Each case writes the same file name, and a texture cached under it would hide the new bytes.
    runtime->GetAssets().render.textures.clear();
    // The JPEG bytes also go under a .png name, so the refusal has to come from the content and
    // not from the extension.
    WriteAsset("textures/claims.png", bytes);
    const std::string message =
        AssetErrorOf([] { Texture::FromAsset(Runtime::Current().GetAssets(), "textures/claims.png"); });
    EXPECT_NE(message.find("textures/claims.png"), std::string::npos) << message;
    EXPECT_NE(message.find(problem), std::string::npos) << message;
  }
}

TEST_F(AssetLoadingTest, ASpriteIsNamedByAtlasAndSprite) {
  WriteTiles(R"({"image": "tiles.png", "sprites": {"red": {"rect": [0, 0, 2, 2]}}})");
  // The part before the slash picks the atlas file and the part after it the sprite inside.
  SpriteRef red = SpriteRef::FromAssetName(Runtime::Current().GetAssets(), "tiles/red");
  ASSERT_TRUE(red);
  EXPECT_EQ(red.AssetName(), "tiles/red");
  EXPECT_EQ(red, SpriteRef::FromAssetName(Runtime::Current().GetAssets(), "tiles/red"));

  EXPECT_NE(AssetErrorOf([] {
              SpriteRef::FromAssetName(Runtime::Current().GetAssets(), "tiles/green");
            }).find("no sprite \"green\""),
            std::string::npos);
  // A name without a slash cannot be split, so the message shows the expected form.
  EXPECT_NE(AssetErrorOf([] { SpriteRef::FromAssetName(Runtime::Current().GetAssets(), "red"); }).find("ATLAS/SPRITE"),
            std::string::npos);
  EXPECT_NE(AssetErrorOf([] {
              SpriteRef::FromAssetName(Runtime::Current().GetAssets(), "absent/red");
            }).find("atlases/absent.json"),
            std::string::npos);
}

TEST_F(AssetLoadingTest, SceneSpriteFieldsLoadWithoutGlAndDumpByName) {
  WriteTiles(R"({"image": "tiles.png", "sprites": {"red": {"rect": [0, 0, 2, 2]}}})");
  // "Blank" gives no fields, so its sprite stays unset and must appear in the dump as null, not as
  // an empty name.
  WriteAsset("scenes/Tiles.json", R"({"objects": [
    {"name": "Tile", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "tiles/red", "sortingOrder": 2}}]},
    {"name": "Blank", "components": [{"type": "SpriteRenderer"}]}
  ]})");
  WriteAsset("scenes/Broken.json", R"({"objects": [
    {"name": "Tile", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "tiles/green"}}]}
  ]})");
  // The rest of the test means something only without GL, so it stops here if graphics are
  // available.
  ASSERT_FALSE(Graphics::Available());
  runtime->LoadSceneNow("Tiles");
  RunFrames(1);
  ASSERT_NE(runtime->Find("Tile"), nullptr);
  EXPECT_EQ(runtime->Find("Tile")->GetComponent<SpriteRenderer>()->sprite.AssetName(), "tiles/red");

  const nlohmann::json dump = DumpRuntime(*runtime);
  // The indexes rely on the dump listing objects in the order of the scene file: Tile, then Blank.
  EXPECT_EQ(dump["objects"][0]["components"][0]["fields"]["sprite"], "tiles/red");
  EXPECT_TRUE(dump["objects"][1]["components"][0]["fields"]["sprite"].is_null());
  // A frame has run, yet nothing is drawn without GL, so each counter is 0. The whole object is
  // compared, so a counter added to the dump must be added here too.
  EXPECT_EQ(dump["renderStats"], (nlohmann::json{{"drawCalls", 0},
                                                 {"sprites", 0},
                                                 {"blits", 0},
                                                 {"meshes", 0},
                                                 {"temporariesInUse", 0},
                                                 {"uiDrawCalls", 0},
                                                 {"uiQuads", 0}}));

  // The sprite's own error has to arrive as a SceneFileError that adds the scene file, the object
  // and the field, so that the faulty entry can be found from the message alone.
  try {
    runtime->LoadSceneNow("Broken");
    FAIL() << "a scene naming a missing sprite loaded";
  } catch (const SceneFileError& e) {
    const std::string message = e.what();
    for (const std::string part : {"Broken.json", "\"Tile\"", "\"sprite\"", "no sprite \"green\""})
      EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

TEST_F(AssetLoadingTest, WithoutGlAShaderFileIsFoundButUnsupported) {
  // The two #pass lines give the count of 2 below; the uniform line before the first is not a pass
  // of its own.
  WriteAsset("shaders/Test/Two.glsl",
             "uniform float amount;\n#pass\nvoid main() { fragColor = vec4(amount); }\n"
             "#pass\nvoid main() { fragColor = texture(_MainTex, vUv); }\n");
  std::shared_ptr<Shader> shader = Shader::Find(Runtime::Current().GetAssets(), "Test/Two");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader, Shader::Find(Runtime::Current().GetAssets(), "Test/Two")) << "cached by name";
  EXPECT_EQ(shader->Name(), "Test/Two");
  EXPECT_FALSE(shader->IsSupported());
  EXPECT_EQ(shader->PassCount(), 2);
  // Unlike a missing texture or atlas, a missing shader gives null and does not throw. A caller
  // therefore has two things to check: the pointer, then IsSupported().
  EXPECT_EQ(Shader::Find(Runtime::Current().GetAssets(), "Test/Absent"), nullptr);
  EXPECT_FALSE(Graphics::SupportsImageEffects());
}

}  // namespace
}  // namespace tov::testing
