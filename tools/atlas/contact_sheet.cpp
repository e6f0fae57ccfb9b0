/*
 * Builds a grid of labelled portraits by alpha-blending named atlas sprites onto opaque pastel
 * cells, each sprite's pivot landing on the cell centre. A cell is composed at full canvas size,
 * averaged down, optionally swirled and blurred, labelled, then copied into the sheet. Rects and
 * pivots come from the atlas JSON while pixels come from the atlas image, so the two must belong
 * together. Layers are painted in list order, later ones covering earlier ones.
 */
#include "tools/atlas/contact_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace tov::atlas {

namespace {

constexpr std::array<std::uint32_t, 6> cPastels{0xFFE6EE, 0xE3F2FF, 0xE6F7E4, 0xFFF4D6, 0xEEE6FF, 0xFFEADB};

// x1 and y1 are exclusive. Clipping to the image first means a rect wholly outside leaves the
// loops empty, and covered pixels are overwritten as opaque, not blended.
void FillRect(Image& image, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width);
  y1 = std::min(y1, image.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(rgb >> 16);
      p[1] = static_cast<std::uint8_t>(rgb >> 8);
      p[2] = static_cast<std::uint8_t>(rgb);
      p[3] = 255;
    }
  }
}

void DrawLabel(Image& image, int x, int y, const std::string& text, int scale) {
  std::vector<char> buffer(text.size() * 1024 + 64);  // up to ~14 quads of 64 bytes a glyph
  std::string copy = text;
  const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
  const float* v = reinterpret_cast<const float*>(buffer.data());
  for (int q = 0; q < quads; ++q) {
    // Four vertices of 16 bytes (x, y, z, colour); the quads are axis-aligned.
    const float* quad = v + q * 16;
    // Quad corners run round the rectangle, so vertex 0 and vertex 2, at floats 0 and 8, are
    // opposite corners and give its full extent.
    const int qx0 = static_cast<int>(quad[0]), qy0 = static_cast<int>(quad[1]);
    const int qx1 = static_cast<int>(quad[8]), qy1 = static_cast<int>(quad[9]);
    FillRect(image, x + qx0 * scale, y + qy0 * scale, x + qx1 * scale, y + qy1 * scale, 0x5A4A55);
  }
}

// Bilinear sample of an opaque image, clamped at the edges.
std::array<float, 3> Sample(const Image& image, float x, float y) {
  x = std::clamp(x, 0.0f, static_cast<float>(image.width - 1));
  y = std::clamp(y, 0.0f, static_cast<float>(image.height - 1));
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  // On the last column or row the neighbour is the pixel itself, so the blend stays inside the
  // image.
  const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  std::array<float, 3> out{};
  for (int c = 0; c < 3; ++c) {
    const float top = image.At(x0, y0)[c] * (1 - fx) + image.At(x1, y0)[c] * fx;
    const float bottom = image.At(x0, y1)[c] * (1 - fx) + image.At(x1, y1)[c] * fx;
    out[static_cast<std::size_t>(c)] = top * (1 - fy) + bottom * fy;
  }
  return out;
}

// A swirl strongest at the centre, then a box blur: roughly a mid-round view of the game.
Image Distort(const Image& cell) {
  Image swirled(cell.width, cell.height);
  const float cx = cell.width * 0.5f, cy = cell.height * 0.5f, radius = cell.width * 0.5f;
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      const float dx = x - cx, dy = y - cy;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float falloff = std::max(0.0f, 1.0f - r / radius);
      // Radians: 3 at the centre, 0.75 halfway out and 0 from the radius on, where pixels keep
      // their place.
      const float angle = 3.0f * falloff * falloff;
      const float c = std::cos(angle), s = std::sin(angle);
      const auto rgb = Sample(cell, cx + dx * c - dy * s, cy + dx * s + dy * c);
      std::uint8_t* p = swirled.At(x, y);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(rgb[static_cast<std::size_t>(k)]));
      p[3] = 255;
    }
  }
  // Three box passes per axis approach a Gaussian; running sums keep each pass linear.
  const int k = std::max(1, cell.width / 60);
  // Holds the unblurred row or column of one channel, since results are written back in place
  // while the window still needs the old values.
  std::vector<int> line;
  for (int pass = 0; pass < 3; ++pass) {
    for (int axis = 0; axis < 2; ++axis) {
      const int length = axis == 0 ? cell.width : cell.height, lines = axis == 0 ? cell.height : cell.width;
      line.resize(static_cast<std::size_t>(length));
      for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) { return axis == 0 ? swirled.At(i, l) : swirled.At(l, i); };
        for (int c = 0; c < 3; ++c) {
          for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = px(i)[c];
          int sum = 0;
          // The window starts around index 0 with edge pixels repeated, so it always holds 2k + 1
          // values and the divisor stays constant.
          for (int d = -k; d <= k; ++d) sum += line[static_cast<std::size_t>(std::clamp(d, 0, length - 1))];
          for (int i = 0; i < length; ++i) {
            px(i)[c] = static_cast<std::uint8_t>(sum / (2 * k + 1));
            // Slides the window one step: with k = 1 and values 10, 40, 70 the sums are 60, 120,
            // 180, giving 20, 40, 60.
            sum += line[static_cast<std::size_t>(std::min(i + k + 1, length - 1))] -
                   line[static_cast<std::size_t>(std::max(i - k, 0))];
          }
        }
      }
    }
  }
  return swirled;
}

// Averages each shrink x shrink block into one pixel; shrink 1 is a plain copy. Leftover columns
// and rows that do not fill a block are dropped. ox and oy must not be negative, as only the right
// and bottom edges are clipped.
void Blit(Image& target, const Image& cell, int ox, int oy, int shrink) {
  for (int y = 0; y < cell.height / shrink; ++y) {
    for (int x = 0; x < cell.width / shrink; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < shrink; ++sy)
        for (int sx = 0; sx < shrink; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += cell.At(x * shrink + sx, y * shrink + sy)[c];
      if (ox + x >= target.width || oy + y >= target.height) continue;
      std::uint8_t* p = target.At(ox + x, oy + y);
      for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / (shrink * shrink));
    }
  }
}

}  // namespace

std::map<std::string, PackedSprite> ReadSprites(const nlohmann::json& atlasJson) {
  std::map<std::string, PackedSprite> sprites;
  try {
    // at() throws on a missing key or a short array and get() on a non-number, so the one handler
    // below turns each into the same error type.
    for (const auto& [name, entry] : atlasJson.at("sprites").items()) {
      const auto& r = entry.at("rect");
      const auto& p = entry.at("pivot");
      PackedSprite s;
      s.name = name;
      s.rect = Rect{r.at(0).get<int>(), r.at(1).get<int>(), r.at(2).get<int>(), r.at(3).get<int>()};
      s.pivotX = p.at(0).get<float>();
      s.pivotY = p.at(1).get<float>();
      sprites[name] = s;
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("atlas: malformed atlas JSON: ") + e.what());
  }
  return sprites;
}

void DrawSprite(Image& target, const Image& atlas, const PackedSprite& sprite, int x, int y) {
  const Rect& r = sprite.rect;
  // The pivot is measured upwards from the rect's bottom edge.
  const int left = x - static_cast<int>(std::lround(sprite.pivotX));
  // With height 40, pivotY 10 and y 300, top is 270 and the bottom edge 310, ten pixels below the
  // pivot.
  const int top = y - (r.h - static_cast<int>(std::lround(sprite.pivotY)));
  for (int sy = 0; sy < r.h; ++sy) {
    for (int sx = 0; sx < r.w; ++sx) {
      const int tx = left + sx, ty = top + sy;
      if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
      const std::uint8_t* s = atlas.At(r.x + sx, r.y + sy);
      std::uint8_t* d = target.At(tx, ty);
      const int a = s[3];
      if (a == 0) continue;
      // Adding 127 before dividing by 255 rounds to nearest: 200 at alpha 128 over 100 gives 38427
      // / 255 = 150.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
      // Over alpha 255 this yields 255 again, so an opaque cell stays opaque through all its
      // layers.
      d[3] = static_cast<std::uint8_t>(a + (d[3] * (255 - a) + 127) / 255);
    }
  }
}

Image ContactSheet(const Image& atlas, const std::map<std::string, PackedSprite>& sprites,
                   const SheetOptions& options) {
  struct Cell {
    std::string label;
    std::vector<std::string> layers;
  };
  std::vector<Cell> cells;
  for (int card = 1; card <= 18; ++card)
    cells.push_back({"G" + std::to_string(card), PortraitSprites(Gender::Girl, card)});
  for (int card = 1; card <= 18; ++card)
    cells.push_back({"B" + std::to_string(card), PortraitSprites(Gender::Boy, card)});
  cells.push_back({"G1 blink", PortraitSprites(Gender::Girl, 1, true)});
  cells.push_back({"G1 mark", PortraitSprites(Gender::Girl, 1, false, true)});
  cells.push_back({"B1 blink", PortraitSprites(Gender::Boy, 1, true)});

  const int size = options.canvasSize, cellSize = size / options.shrink;
  // Rounds up: 39 cells in 6 columns give 44 / 6 = 7 rows, and the last three places stay white.
  const int rows = static_cast<int>((cells.size() + options.columns - 1) / options.columns);
  Image sheet(cellSize * options.columns, cellSize * rows);
  FillRect(sheet, 0, 0, sheet.width, sheet.height, 0xFFFFFF);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Sprites are composed before shrinking because rects and pivots are in full canvas pixels.
    Image cell(size, size);
    FillRect(cell, 0, 0, size, size, cPastels[i % cPastels.size()]);
    for (const std::string& name : cells[i].layers) {
      const auto it = sprites.find(name);
      if (it == sprites.end()) throw std::runtime_error("atlas: the atlas has no sprite " + name);
      DrawSprite(cell, atlas, it->second, size / 2, size / 2);
    }
    Image small(cellSize, cellSize);
    Blit(small, cell, 0, 0, options.shrink);
    // Distortion comes before the label, which therefore stays sharp and readable.
    if (options.distort) small = Distort(small);
    DrawLabel(small, 6, 6, cells[i].label, std::max(1, cellSize / 150));
    const int col = static_cast<int>(i) % options.columns, row = static_cast<int>(i) / options.columns;
    Blit(sheet, small, col * cellSize, row * cellSize, 1);
  }
  return sheet;
}

}  // namespace tov::atlas
