// The portrait atlas packer: packed rects never overlap and keep their padding inside the
// image; pivots put every part back where it was on the shared canvas; the generated atlas
// holds every sprite the card portraits use.
#include "tools/atlas/atlas_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "tools/atlas/contact_sheet.h"
#include "tools/atlas/image_io.h"

namespace tov::atlas {
namespace {

bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Rects padded by `pad` on every side do not touch: at least `pad` pixels between a and b.
bool Separated(const Rect& a, const Rect& b, int pad) {
  return a.x + a.w + pad <= b.x || b.x + b.w + pad <= a.x || a.y + a.h + pad <= b.y || b.y + b.h + pad <= a.y;
}

// A canvas with a block of distinct colours at (x, y) of size (w, h), the rest transparent.
Image Canvas(int size, int x, int y, int w, int h, std::uint8_t tag) {
  Image image(size, size);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      std::uint8_t* p = image.At(x + i, y + j);
      p[0] = tag;
      p[1] = static_cast<std::uint8_t>(i * 7);
      p[2] = static_cast<std::uint8_t>(j * 5);
      p[3] = 255;
    }
  }
  return image;
}

TEST(AtlasPacker, RectsDoNotOverlapAndStayInsideThePaddedImage) {
  std::vector<Rect> sizes;
  // A mix like the portrait parts: a few large, many small, some thin.
  const int dims[][2] = {{380, 470}, {380, 480}, {300, 90}, {210, 110}, {60, 60}, {500, 40}, {37, 250},
                         {128, 128}, {1, 1},     {90, 300}, {250, 70},  {64, 33}, {333, 77}, {5, 400}};
  for (int round = 0; round < 3; ++round)
    for (const auto& d : dims) sizes.push_back(Rect{0, 0, d[0] + round, d[1]});
  const PackOptions options{2, 4096};
  int width = 0, height = 0;
  const std::vector<Rect> placed = Pack(sizes, options, width, height);

  ASSERT_EQ(placed.size(), sizes.size());
  EXPECT_TRUE(IsPowerOfTwo(width)) << width;
  EXPECT_EQ(height % cAtlasHeightStep, 0) << height;
  int usedRows = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Rect& r = placed[i];
    usedRows = std::max(usedRows, r.y + r.h + 2);
    EXPECT_EQ(r.w, sizes[i].w);
    EXPECT_EQ(r.h, sizes[i].h);
    EXPECT_GE(r.x, 2);
    EXPECT_GE(r.y, 2);
    EXPECT_LE(r.x + r.w, width - 2);
    EXPECT_LE(r.y + r.h, height - 2);
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      EXPECT_TRUE(Separated(r, placed[j], 2)) << "rects " << i << " and " << j;
    }
  }
  // No more empty rows below the rects than the step's rounding leaves.
  EXPECT_LT(height - usedRows, cAtlasHeightStep);
}

TEST(AtlasPacker, RefusesWhatCannotFitAndBadInput) {
  int width = 0, height = 0;
  EXPECT_THROW(Pack({Rect{0, 0, 100, 100}}, PackOptions{2, 64}, width, height), std::runtime_error);
  EXPECT_THROW(Pack({Rect{0, 0, 0, 10}}, PackOptions{}, width, height), std::invalid_argument);

  std::vector<SourceSprite> mismatched{{"a", Canvas(64, 0, 0, 4, 4, 1)}, {"b", Canvas(32, 0, 0, 4, 4, 2)}};
  EXPECT_THROW(BuildAtlas(mismatched, PackOptions{}), std::invalid_argument);
  std::vector<SourceSprite> twice{{"a", Canvas(64, 0, 0, 4, 4, 1)}, {"a", Canvas(64, 9, 9, 4, 4, 2)}};
  EXPECT_THROW(BuildAtlas(twice, PackOptions{}), std::invalid_argument);
}

TEST(AtlasPacker, TrimsToTheOpaquePixelsAndKeepsAnEmptyCanvasAsOnePixel) {
  const Image block = Canvas(100, 10, 20, 30, 40, 9);
  const Rect r = OpaqueBounds(block);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.w, 30);
  EXPECT_EQ(r.h, 40);

  const Atlas atlas = BuildAtlas({{"empty", Image(100, 100)}}, PackOptions{});
  ASSERT_EQ(atlas.sprites.size(), 1u);
  EXPECT_EQ(atlas.sprites[0].rect.w, 1);
  EXPECT_EQ(atlas.sprites[0].rect.h, 1);
  EXPECT_FLOAT_EQ(atlas.sprites[0].pivotX, 0.0f);
  EXPECT_FLOAT_EQ(atlas.sprites[0].pivotY, 1.0f);
}

TEST(AtlasPacker, PivotPutsEachPartBackOnTheSharedCanvas) {
  const int size = 120;
  // Parts on all sides of the centre, one across it, one wholly above it (as the girl's marker).
  std::vector<SourceSprite> parts{{"eye", Canvas(size, 20, 30, 25, 12, 10)},
                                  {"face", Canvas(size, 30, 20, 60, 90, 20)},
                                  {"mark", Canvas(size, 80, 2, 14, 10, 30)},
                                  {"mouth", Canvas(size, 50, 90, 20, 8, 40)}};
  const Atlas atlas = BuildAtlas(parts, PackOptions{2, 4096});
  ASSERT_EQ(atlas.sprites.size(), parts.size());

  // pivot = canvas centre from the trimmed rect's bottom-left corner.
  const PackedSprite& mark = atlas.sprites[2];
  ASSERT_EQ(mark.name, "mark");
  EXPECT_FLOAT_EQ(mark.pivotX, 60.0f - 80.0f);
  EXPECT_FLOAT_EQ(mark.pivotY, 12.0f - 60.0f);

  // Through the JSON and back, drawing each part with its pivot at the centre of a blank
  // canvas gives back exactly the canvas it was cut from.
  const nlohmann::json json = AtlasJson(atlas, "test.png", 100.0f);
  EXPECT_EQ(json.at("image"), "test.png");
  EXPECT_FLOAT_EQ(json.at("pixelsPerUnit").get<float>(), 100.0f);
  EXPECT_EQ(nlohmann::json::parse(AtlasJsonText(json)), json);
  const auto sprites = ReadSprites(json);
  for (const SourceSprite& part : parts) {
    Image redrawn(size, size);
    DrawSprite(redrawn, atlas.image, sprites.at(part.name), size / 2, size / 2);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (part.canvas.At(x, y)[3] == 0) {
          ASSERT_EQ(redrawn.At(x, y)[3], 0) << part.name << " at " << x << "," << y;
          continue;
        }
        for (int c = 0; c < 4; ++c) ASSERT_EQ(redrawn.At(x, y)[c], part.canvas.At(x, y)[c]) << part.name;
      }
    }
  }
}

TEST(PortraitAtlas, HoldsEverySpriteTheCardPortraitsUseInsideItsImage) {
  const std::filesystem::path dir = std::filesystem::path(TOVENRA_ASSET_DIR) / "atlases";
  std::ifstream in(dir / "portraits.json");
  ASSERT_TRUE(in) << "the build generates " << (dir / "portraits.json").string();
  const nlohmann::json json = nlohmann::json::parse(in);
  EXPECT_EQ(json.at("image"), "portraits.png");
  const Image image = LoadPng(dir / "portraits.png");
  const auto sprites = ReadSprites(json);

  std::set<std::string> needed;
  for (Gender g : {Gender::Girl, Gender::Boy}) {
    for (int card = 1; card <= 18; ++card) {
      for (const std::string& name : PortraitSprites(g, card, true, true)) needed.insert(name);
      for (const std::string& name : PortraitSprites(g, card)) needed.insert(name);
    }
  }
  for (const char* part : {"girl_eye", "girl_hair", "girl_mouth", "girl_nose", "girl_charm", "boy_eye", "boy_eyebrow",
                           "boy_ear", "boy_nose", "boy_charm"}) {
    for (int v = 0; v < 3; ++v) needed.insert(std::string(part) + "_" + std::to_string(v));
  }
  for (const std::string& name : needed) EXPECT_TRUE(sprites.count(name)) << "missing " << name;

  std::vector<Rect> rects;
  for (const auto& [name, s] : sprites) {
    EXPECT_GE(s.rect.x, 0) << name;
    EXPECT_GE(s.rect.y, 0) << name;
    EXPECT_LE(s.rect.x + s.rect.w, image.width) << name;
    EXPECT_LE(s.rect.y + s.rect.h, image.height) << name;
    for (const Rect& other : rects) EXPECT_TRUE(Separated(s.rect, other, 2)) << name;
    rects.push_back(s.rect);
  }
}

TEST(PortraitAtlas, CardPortraitsAreLayeredAndRefuseUnknownCards) {
  // Girl card 1: eye 1, hair 0, mouth 0, nose 2, charm 2; back to front.
  EXPECT_EQ(PortraitSprites(Gender::Girl, 1), (std::vector<std::string>{"girl_face", "girl_nose_2", "girl_mouth_0",
                                                                        "girl_eye_1", "girl_hair_0", "girl_charm_2"}));
  // Boy card 10: eye 0, eyebrow 0, ear 0, nose 1, charm 0; blinking, the closed eyes take the eyes' place.
  EXPECT_EQ(
      PortraitSprites(Gender::Boy, 10, true),
      (std::vector<std::string>{"boy_face", "boy_ear_0", "boy_nose_1", "boy_blink_0", "boy_eyebrow_0", "boy_charm_0"}));
  // Boy card 9 wears eye 2 (with glasses): his blink is that variant's own closed eyes.
  EXPECT_EQ(PortraitSprites(Gender::Boy, 9, true)[3], "boy_blink_2");
  EXPECT_THROW(PortraitSprites(Gender::Girl, 0), std::out_of_range);
  EXPECT_THROW(PortraitSprites(Gender::Boy, 19), std::out_of_range);
}

}  // namespace
}  // namespace tov::atlas
