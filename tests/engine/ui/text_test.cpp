/*
 * Follows a text from its bytes to the quads that draw it: decoding UTF-8, finding glyphs in the
 * game's font, then breaking, aligning and shrinking lines. The decoder and the font are tested
 * alone first, and the layout tests build on both. What cannot be decoded or has no glyph must
 * still end as a visible box. Tests that read the log capture and clear it before they make their
 * font, so that they see its messages alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/common.hpp>
#include <string>

#include "engine/hosts/input_hint_texts.h"
#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/ui/detail/text_layout.h"
#include "engine/ui/detail/utf8.h"

namespace tov {
namespace {

const std::filesystem::path cGameFont = std::filesystem::path(TOVENRA_ASSET_DIR) / "fonts" / "ui.otf";

TEST(Utf8, DecodesCharactersAndReplacesMalformedBytesOneAtATime) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  // A malformed sequence gives one replacement character, even when it spans several bytes.
  // Literals such as "\xff" "a" are split because a hex escape would otherwise take the following
  // "a" as another digit.
  const Case cases[] = {
      {"Ab", U"Ab"},
      {"あ残！…", U"あ残！…"},
      {"\xff"
       "a",
       U"\uFFFDa"},  // not a lead byte
      {"\xe3\x81"
       "a",
       U"\uFFFDa"},                 // cut short, then a new character
      {"\xc0\xaf", U"\uFFFD"},      // an overlong "/"
      {"\xed\xa0\x80", U"\uFFFD"},  // a surrogate
      {"\xe3\x81", U"\uFFFD"},      // cut short at the end
  };
  for (const Case& c : cases) {
    std::u32string decoded;
    // The decoder moves `at` forward itself; the loop ends only because even malformed input
    // advances it.
    for (std::size_t at = 0; at < c.text.size();) decoded += NextCodePoint(c.text, at);
    EXPECT_EQ(decoded, c.expected) << c.text;
  }
}

TEST(Font, HasEveryKindOfCharacterTheGameShowsAndABoxForTheRest) {
  Font font(cGameFont);
  ASSERT_TRUE(font.Loaded());
  // Wrapped in a string because looping over the bare literal would also visit its terminating
  // zero.
  for (char32_t c : std::u32string(U"Az09-!あメ最残終！…")) {
    const Font::Glyph& glyph = font.Find(c);
    EXPECT_FALSE(glyph.placeholder) << static_cast<unsigned>(c);
    EXPECT_GT(glyph.size.x, 0.0f) << static_cast<unsigned>(c);
  }
  for (char32_t c : {char32_t{0x1F389}, cReplacementCharacter, char32_t{0x4E02}}) {
    const Font::Glyph& glyph = font.Find(c);
    EXPECT_TRUE(glyph.placeholder) << static_cast<unsigned>(c);
    EXPECT_GT(glyph.size.x, 0.0f) << "the placeholder is visible";
  }
  // A space has no ink but still moves the pen, so an empty size alone does not mean a missing
  // glyph.
  EXPECT_EQ(font.Find(U' ').size.x, 0.0f);
  EXPECT_GT(font.Find(U' ').advance, 0.0f);
}

// The atlas is sized for the font as cut: every character it has gets its glyph, none the
// box of a full atlas.
TEST(Font, EveryCharacterOfTheGameFontFitsInTheAtlas) {
  Log::SetCapture(true);
  Log::Clear();
  Font font(cGameFont);
  ASSERT_TRUE(font.Loaded());
  int drawn = 0;
  // Covers the Basic Multilingual Plane, 16 bits of code points. Characters the font lacks come
  // back as placeholders and are left out of the count.
  for (char32_t c = U' '; c < 0x10000; ++c) {
    const Font::Glyph& glyph = font.Find(c);
    if (!glyph.placeholder && glyph.size.x > 0.0f) ++drawn;
  }
  // Without this floor the log check below would also pass for a font that drew nothing.
  EXPECT_GT(drawn, 300);
  for (const std::string& line : Log::Lines()) EXPECT_EQ(line.find("atlas is full"), std::string::npos) << line;
}

// The desktop's key hint is cut into the font like the scenes' texts.
TEST(Font, DrawsTheInputHintInBothLanguages) {
  Font font(cGameFont);
  ASSERT_TRUE(font.Loaded());
  for (const std::string& hint :
       {std::string(input_hint::cKeysEn), std::string(input_hint::cKeysJa),
        input_hint::Device("Pad", SystemLanguage::English), input_hint::Device("Pad", SystemLanguage::Japanese)}) {
    for (std::size_t at = 0; at < hint.size();) {
      const char32_t c = NextCodePoint(hint, at);
      // A line break is handled by the layout and needs no glyph.
      if (c == U'\n') continue;
      EXPECT_FALSE(font.Find(c).placeholder) << hint << ": U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST(Font, AMissingFileIsLoggedAndEveryCharacterShowsTheBox) {
  Log::SetCapture(true);
  Log::Clear();
  Font font(std::filesystem::path(::testing::TempDir()) / "no-such-font.otf");
  EXPECT_FALSE(font.Loaded());
  EXPECT_TRUE(font.Find(U'A').placeholder);
  // Asserted, not just expected, because back() on an empty list is undefined.
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("no-such-font.otf"), std::string::npos);
}

class TextLayoutTest : public ::testing::Test {
 protected:
  std::vector<UiQuad> LayOut(const std::string& text, TextLook look, glm::vec2 min, glm::vec2 max) {
    std::vector<UiQuad> quads;
    LayOutText(font, text, look, min, max, 1.0f, 1.0f, quads);
    return quads;
  }
  // Lower corner of the box around all quads. An empty list gives the start value 1e9, so check
  // the count first where that matters.
  static glm::vec2 Low(const std::vector<UiQuad>& quads) {
    glm::vec2 low(1e9f);
    for (const UiQuad& q : quads) low = glm::min(low, q.min);
    return low;
  }
  static glm::vec2 High(const std::vector<UiQuad>& quads) {
    glm::vec2 high(-1e9f);
    for (const UiQuad& q : quads) high = glm::max(high, q.max);
    return high;
  }
  Font font{cGameFont};
};

TEST_F(TextLayoutTest, LineBreaksStackLinesAndAlignmentPlacesThem) {
  TextLook look;
  look.fontSize = 40.0f;
  const auto quads = LayOut("- Game Over -\nOpen the Menu", look, {0, 0}, {1000, 400});
  // "- Game Over -" has 1 + 4 + 4 + 1 = 10 inked glyphs and "Open the Menu" 4 + 3 + 4 = 11, so
  // quads[10] opens the second line.
  ASSERT_EQ(quads.size(), 10u + 11u);  // glyphs with ink: spaces draw nothing
  // Y grows downwards here. The 10 units of slack allow for the margins of the quads, which may
  // overlap between lines.
  EXPECT_GT(quads[10].min.y, quads[0].max.y - 10.0f) << "the second line lies below the first";
  const glm::vec2 centre = (Low(quads) + High(quads)) * 0.5f;
  EXPECT_NEAR(centre.x, 500.0f, 8.0f);
  EXPECT_NEAR(centre.y, 200.0f, 12.0f);

  look.alignment = Text::Alignment::UpperLeft;
  const auto left = LayOut("- Game Over -\nOpen the Menu", look, {0, 0}, {1000, 400});
  EXPECT_LT(Low(left).x, 20.0f);
  EXPECT_LT(Low(left).y, 30.0f);
}

// Ten characters at size 80 are far wider than the 300 units given. Shrinking is on by default;
// with it off, the same text must spread over more than 450.
TEST_F(TextLayoutTest, ALongTextShrinksIntoItsRectangleUnlessToldNotTo) {
  TextLook look;
  look.fontSize = 80.0f;
  const auto fitted = LayOut("プライバシーポリシー", look, {0, 0}, {300, 100});
  // Glyph quads carry a field margin beyond the ink, so allow that much.
  EXPECT_GE(Low(fitted).x, -Font::cPadding);
  EXPECT_LE(High(fitted).x, 300.0f + Font::cPadding);
  look.shrinkToFit = false;
  const auto spilling = LayOut("プライバシーポリシー", look, {0, 0}, {300, 100});
  EXPECT_GT(High(spilling).x - Low(spilling).x, 450.0f);
}

TEST_F(TextLayoutTest, EmptyAndMalformedTextsLayOutWithoutTrouble) {
  TextLook look;
  EXPECT_TRUE(LayOut("", look, {0, 0}, {100, 100}).empty());
  EXPECT_TRUE(LayOut("\n\n", look, {0, 0}, {100, 100}).empty());
  const auto broken = LayOut("a\xff\xfe", look, {0, 0}, {100, 100});
  // The "a" and one box for each of the two bad bytes.
  ASSERT_EQ(broken.size(), 3u);
  EXPECT_TRUE(LayOut("abc", look, {0, 0}, {0, 0}).empty()) << "no room: nothing drawn";
}

}  // namespace
}  // namespace tov
