/*
 * Turns a font's characters into distance-field cells packed in one atlas, and serves their
 * metrics in base pixels. Each public constructor loads the bytes through Open and then runs
 * SetUp, which derives the scale and builds the placeholder that later lookups fall back on. Find
 * caches one Glyph per character; on a miss, Rasterise draws the outline, converts it to a field,
 * and has Place reserve a cell and Blit copy it in. A null info_ means no usable font: metrics
 * come from defaults and no stb_truetype call is made. Blit widens the range of dirty rows that
 * the atlas's uploader reads and clears.
 */
#include "engine/render/font.h"

// A private copy: other libraries in the program (the debug GUI's) bring stb_truetype
// built with other options, and the two must not share symbols.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/io/checked_file.h"
#include "engine/log/log.h"
#include "engine/render/detail/distance_field.h"
#include "engine/render/detail/font_tables.h"

namespace tov {

// stbtt_fontinfo keeps a pointer into the font's bytes, so data_ must stay unchanged for as long
// as this is used.
struct Font::Info {
  stbtt_fontinfo font;
};

namespace {

constexpr char32_t cSpace = U' ';

// The placeholder's field: a hollow box, drawn like a glyph so outlines and sizes apply.
float BoxDistance(float x, float y, float left, float top, float right, float bottom, float stroke) {
  // Negative inside the box, and inner is negative inside the hollow. For a box 20 by 28 with
  // stroke 2.8, the point (1, 14) has outer -1 and inner 1.8, so the ring value is 1; the centre
  // has outer -10 and inner -7.2, which gives -7.2. Taking the largest axis distance keeps the
  // corners square.
  const float outer = std::max({left - x, x - right, top - y, y - bottom});
  const float inner = std::max({left + stroke - x, x - (right - stroke), top + stroke - y, y - (bottom - stroke)});
  // Inside the stroke ring the distance is positive.
  const float ring = std::min(-outer, inner);
  return ring;
}

// The reader sizes its view of the CFF table at 512 MB, whatever the file holds; each view
// is cut to the table's end, so no outline, subroutine or dictionary is read past it.
void BoundToTables(stbtt_fontinfo& font, const FontTables& tables) {
  const unsigned char* begin = font.data + tables.cffBegin;
  const unsigned char* end = font.data + tables.cffEnd;
  for (stbtt__buf* view : {&font.cff, &font.charstrings, &font.gsubrs, &font.subrs, &font.fontdicts, &font.fdselect}) {
    const auto* at = static_cast<const unsigned char*>(view->data);
    if (!at || view->size <= 0) continue;
    // A view that starts outside the table is emptied; one that runs past its end is shortened,
    // and its cursor pulled back with it.
    if (at < begin || at > end) {
      *view = stbtt__new_buf(nullptr, 0);
    } else if (view->size > end - at) {
      view->size = static_cast<int>(end - at);
      view->cursor = std::min(view->cursor, view->size);
    }
  }
  // An offset of 0 tells stb_truetype that the table is absent. Without GPOS it falls back to
  // kern, and without both the kerning is 0.
  if (!tables.gposUsable) font.gpos = 0;
  if (!tables.kernUsable) font.kern = 0;
}

}  // namespace

// The unnamed bool just selects this overload. The trailing parentheses zero the atlas, and 0 is
// the field's far-outside value, so unused texels draw nothing.
Font::Font(std::string name, bool)
    : name_(std::move(name)), atlas_(new std::uint8_t[std::size_t{cAtlasSize} * cAtlasSize]()) {}

Font::Font(const std::filesystem::path& file) : Font(file.string(), true) {
  try {
    // A failed read throws past Open, leaving info_ null, and SetUp below still gives the font
    // metrics and a placeholder.
    data_ = ReadCheckedBytes(file, FileKind::Font);
    Open();
  } catch (const FileReadError& e) {
    Log::Error(std::string("font ") + e.what() + "; text shows placeholders");
  }
  SetUp();
}

Font::Font(std::vector<std::uint8_t> bytes, std::string name) : Font(std::move(name), true) {
  data_ = std::move(bytes);
  Open();
  SetUp();
}

void Font::Open() {
  FontTables tables;
  auto info = std::make_unique<Info>();
  // The tables are checked first because stb_truetype does not range-check the offsets it follows.
  if (const std::string problem = CheckFontTables(data_.data(), data_.size(), tables); !problem.empty()) {
    Log::Error("font " + name_ + ": " + problem + "; text shows placeholders");
  } else if (!stbtt_InitFont(&info->font, data_.data(), 0)) {
    Log::Error("font " + name_ + ": not an OpenType font; text shows placeholders");
  } else {
    BoundToTables(info->font, tables);
    numGlyphs_ = tables.numGlyphs;
    // Set last, so Loaded() turns true once the checks, the initialisation and the bounding are
    // done.
    info_ = std::move(info);
  }
}

void Font::SetUp() {
  int ascent = 800;
  int descent = -200;
  int gap = 0;
  if (info_) stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  // Keeps the height below positive, since it is a divisor. The defaults span 1000 units: the
  // scale is 40 / 1000 = 0.04, the ascent 32 and the descent -8.
  if (ascent <= descent) ascent = 800, descent = -200;
  scale_ = cBasePixels / static_cast<float>(ascent - descent);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(std::max(gap, 0)) * scale_;
  // Comes last because the box's height is taken from ascent_.
  MakePlaceholder();
}

Font::~Font() = default;

// Placeholders are cached too, so a missing character is looked up once. References into an
// unordered_map survive later insertions, so a returned Glyph stays valid for the font's lifetime.
const Font::Glyph& Font::Find(char32_t c) {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  // Index 0 is OpenType's missing glyph, and here it leads to the placeholder.
  int index = info_ ? stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c)) : 0;
  if (index < 0 || index >= numGlyphs_) index = 0;  // a character map may name glyphs the font lacks
  Glyph glyph = index ? Rasterise(index) : placeholder_;
  // A space without a glyph becomes a blank 12 pixels wide instead of a hollow box.
  if (!index && c == cSpace) glyph = Glyph{.advance = cBasePixels * 0.3f};
  return glyphs_.emplace(c, glyph).first->second;
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
  // Placeholders and the substitute space have index 0 and are not kerned.
  if (!info_ || !left.index || !right.index) return 0.0f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, left.index, right.index)) * scale_;
}

Font::Glyph Font::Rasterise(int index) {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
  Glyph glyph;
  glyph.index = index;
  glyph.advance = static_cast<float>(advance) * scale_;
  // Drawn cOversample times larger with a margin of cPadding field pixels, then turned
  // into the field.
  const float drawScale = scale_ * cOversample;
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  // The box is in oversampled pixels with y down and the baseline at 0, so y0 is negative for a
  // glyph that rises above it.
  stbtt_GetGlyphBitmapBox(&info_->font, index, drawScale, drawScale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return glyph;  // a blank: advance only
  if (x1 - x0 > cAtlasSize * cOversample || y1 - y0 > cAtlasSize * cOversample) {
    Glyph tooLarge = placeholder_;
    tooLarge.advance = glyph.advance;
    return tooLarge;
  }
  // Rounds up to whole field pixels and adds the margin on both sides: a drawn width of 90 gives
  // (90 + 3) / 4 = 23, plus 12 is 35, so the coverage rows are 140 wide.
  const int width = (x1 - x0 + cOversample - 1) / cOversample + 2 * cPadding;
  const int height = (y1 - y0 + cOversample - 1) / cOversample + 2 * cPadding;
  const int drawWidth = width * cOversample;
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(drawWidth) * height * cOversample);
  const int margin = cPadding * cOversample;
  // The glyph starts one margin in from the left and the top: with rows of 140 and a margin of 24,
  // at byte 24 * 140 + 24 = 3384. The zeroed border gives the field room to fall off outside the
  // edge.
  stbtt_MakeGlyphBitmap(&info_->font, coverage.data() + margin * drawWidth + margin, x1 - x0, y1 - y0, drawWidth,
                        drawScale, drawScale, index);
  const std::vector<std::uint8_t> field =
      DistanceField(coverage, drawWidth, height * cOversample, cOversample, cOnEdge, cPerPixel);
  int x = 0;
  int y = 0;
  if (!Place(width, height, x, y)) {
    Glyph full = placeholder_;
    full.advance = glyph.advance;
    return full;
  }
  Blit(field.data(), width, height, x, y);
  const float pixel = 1.0f / cOversample;
  // Back from oversampled to field pixels, then out by the margin: x0 = 8 and y0 = -112 give the
  // offset (-4, -34).
  glyph.offset = {static_cast<float>(x0) * pixel - cPadding, static_cast<float>(y0) * pixel - cPadding};
  glyph.size = {static_cast<float>(width), static_cast<float>(height)};
  glyph.uv0 = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / static_cast<float>(cAtlasSize);
  glyph.uv1 = glm::vec2(static_cast<float>(x + width), static_cast<float>(y + height)) / static_cast<float>(cAtlasSize);
  return glyph;
}

// Packs cells left to right on shelves, each new shelf starting below the tallest cell of the
// last. The one-texel gaps keep bilinear sampling from mixing neighbours: cells 35 wide start at
// 0, 36 and 72. Cells are never freed.
bool Font::Place(int width, int height, int& x, int& y) {
  if (width > cAtlasSize || height > cAtlasSize) return false;
  if (shelfX_ + width > cAtlasSize) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // A cell too tall for the rows left does not use up the shelf, so a shorter one can still be
  // placed later.
  if (shelfY_ + height > cAtlasSize) {
    if (!fullReported_) Log::Error("font " + name_ + ": the glyph atlas is full; further characters show placeholders");
    fullReported_ = true;
    return false;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + 1;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

void Font::Blit(const std::uint8_t* field, int width, int height, int x, int y) {
  for (int row = 0; row < height; ++row)
    std::copy_n(field + row * width, width, atlas_.get() + (y + row) * cAtlasSize + x);
  // An empty range is replaced rather than widened, since its bounds of 0 would pull in every row
  // from the top. Otherwise one range spans all changes: [0, 40) and [90, 120) become [0, 120).
  if (dirtyTop_ == dirtyBottom_) {
    dirtyTop_ = y;
    dirtyBottom_ = y + height;
  } else {
    dirtyTop_ = std::min(dirtyTop_, y);
    dirtyBottom_ = std::max(dirtyBottom_, y + height);
  }
}

void Font::MakePlaceholder() {
  // A box the size of a capital, in its own field cell.
  const float boxWidth = cBasePixels * 0.5f;
  const float boxHeight = ascent_ * 0.8f;
  const float stroke = std::max(2.0f, cBasePixels * 0.07f);
  const int width = static_cast<int>(std::ceil(boxWidth)) + 2 * cPadding;
  const int height = static_cast<int>(std::ceil(boxHeight)) + 2 * cPadding;
  std::vector<std::uint8_t> field(static_cast<std::size_t>(width * height));
  auto pixel = field.begin();
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      // Distances are taken at pixel centres, hence the halves. The result is clamped before the
      // cast because converting an out-of-range float to a byte is undefined.
      const float d = BoxDistance(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f, cPadding, cPadding,
                                  cPadding + boxWidth, cPadding + boxHeight, stroke);
      *pixel++ = static_cast<std::uint8_t>(std::clamp(cOnEdge + d * cPerPixel, 0.0f, 255.0f));
    }
  }
  int x = 0;
  int y = 0;
  Place(width, height, x, y);
  Blit(field.data(), width, height, x, y);
  placeholder_.placeholder = true;
  // The advance is 20 + 6 = 26. The quad starts at 3 - 6 = -3, so the visible box begins 3 pixels
  // after the pen and leaves 3 after it, with its bottom on the baseline.
  placeholder_.advance = boxWidth + cBasePixels * 0.15f;
  placeholder_.offset = {cBasePixels * 0.075f - cPadding, -boxHeight - cPadding};
  placeholder_.size = {static_cast<float>(width), static_cast<float>(height)};
  placeholder_.uv0 = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / static_cast<float>(cAtlasSize);
  placeholder_.uv1 =
      glm::vec2(static_cast<float>(x + width), static_cast<float>(y + height)) / static_cast<float>(cAtlasSize);
}

}  // namespace tov
