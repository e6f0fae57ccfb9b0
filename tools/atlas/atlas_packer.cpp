/*
 * Turns named sprites drawn on equal canvases into one atlas image and its JSON description.
 * BuildAtlas sorts the sprites by name, trims each to its visible pixels, has Pack find places for
 * the trimmed sizes, copies the pixels over and bleeds their colours into the transparent
 * surroundings. Pack tries image sizes from the smallest up and runs the skyline search on each
 * until one holds everything. The trimmed offset survives only in the pivot, which lets a drawer
 * put each part back on the shared canvas.
 */
#include "tools/atlas/atlas_packer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <set>
#include <stdexcept>

namespace tov::atlas {

// Any alpha above zero counts as visible, so faint edge pixels are kept.
Rect OpaqueBounds(const Image& image) {
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y)[3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  // x1 is still -1 when no pixel was visible. One central pixel stands in, because Pack refuses
  // empty sizes; on a 100 x 100 canvas it is at (50, 50), giving the pivot (0, 1).
  if (x1 < 0) return Rect{image.width / 2, image.height / 2, 1, 1};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

namespace {

// Skyline bottom-left packing (y grows downwards, so "bottom" is the smallest y). Each segment
// is a run of columns filled up to `y`.
struct Segment {
  // Segments are ordered by x and together cover the full width without gaps; the search and the
  // rebuild below both rely on this.
  int x, y, w;
};

// Places the rects in the given order, but stores them in `placed` under their input index.
// Returns false as soon as one has no place, leaving `placed` partly filled; the next call resets
// it.
bool SkylinePack(const std::vector<Rect>& sizes, const std::vector<std::size_t>& order, int width, int height,
                 std::vector<Rect>& placed) {
  std::vector<Segment> sky{{0, 0, width}};
  placed.assign(sizes.size(), Rect{});
  for (std::size_t index : order) {
    const int w = sizes[index].w, h = sizes[index].h;
    int bestTop = std::numeric_limits<int>::max(), bestX = 0, bestY = 0;
    std::size_t bestSeg = sky.size();
    for (std::size_t i = 0; i < sky.size(); ++i) {
      const int x = sky[i].x;
      // Later segments start further right, so none of them can fit either.
      if (x + w > width) break;
      int y = 0;
      // The rect rests on the highest segment it spans; any space beneath it over lower segments
      // is given up.
      for (std::size_t j = i; j < sky.size() && sky[j].x < x + w; ++j) y = std::max(y, sky[j].y);
      if (y + h > height) continue;
      // The strict comparison keeps the leftmost place when several end at the same row.
      if (y + h < bestTop) {
        bestTop = y + h;
        bestX = x;
        bestY = y;
        bestSeg = i;
      }
    }
    if (bestSeg == sky.size()) return false;
    placed[index] = Rect{bestX, bestY, w, h};

    // The rect's columns become one segment at its far edge; the rest of the skyline stays.
    const int r0 = bestX, r1 = bestX + w;
    std::vector<Segment> next;
    next.reserve(sky.size() + 2);
    // Segments cut by the rect keep only the parts outside it. A 40 x 30 rect on an empty skyline
    // of width 100 leaves {0, 30, 40} and {40, 0, 60}.
    for (const Segment& s : sky) {
      if (s.x + s.w <= r0) {
        next.push_back(s);
      } else if (s.x < r0) {
        next.push_back({s.x, s.y, r0 - s.x});
      }
    }
    next.push_back({r0, bestTop, w});
    for (const Segment& s : sky) {
      if (s.x >= r1) {
        next.push_back(s);
      } else if (s.x + s.w > r1) {
        next.push_back({r1, s.y, s.x + s.w - r1});
      }
    }
    // Merge neighbours of equal height.
    sky.clear();
    for (const Segment& s : next) {
      if (!sky.empty() && sky.back().y == s.y && sky.back().x + sky.back().w == s.x) {
        sky.back().w += s.w;
      } else {
        sky.push_back(s);
      }
    }
  }
  return true;
}

}  // namespace

// Writes the atlas size only on success. Throws invalid_argument for an empty sprite and
// runtime_error when no permitted size holds them all.
std::vector<Rect> Pack(const std::vector<Rect>& sizes, const PackOptions& options, int& atlasWidth, int& atlasHeight) {
  const int pad = options.padding;
  std::vector<Rect> padded = sizes;
  long long area = 0;
  for (Rect& r : padded) {
    if (r.w <= 0 || r.h <= 0) throw std::invalid_argument("atlas: a sprite has an empty size");
    // Padding is added on the right and bottom only; the left and top margins come from shrinking
    // the image by `pad` and shifting every rect by it afterwards. With a padding of 2, a sprite
    // 60 wide takes 62 columns: placed at 0 it covers 2 to 61, and its neighbour starts at 64.
    r.w += pad;
    r.h += pad;
    area += static_cast<long long>(r.w) * r.h;
  }
  // Tallest first keeps the skyline flat; ties by width, then by input order, so the layout
  // is the same on every build.
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (padded[a].h != padded[b].h) return padded[a].h > padded[b].h;
    return padded[a].w > padded[b].w;
  });

  struct Size {
    int w, h;
  };
  std::vector<Size> candidates;
  for (int w = 16; w <= options.maxSide; w *= 2) {
    for (int h = 16; h <= options.maxSide; h *= 2) {
      // Enough area is necessary but not sufficient, so this only spares hopeless attempts;
      // SkylinePack decides.
      if (static_cast<long long>(w - pad) * (h - pad) >= area) candidates.push_back({w, h});
    }
  }
  // Smallest area first; among equals the squarer, then the wider.
  std::sort(candidates.begin(), candidates.end(), [](Size a, Size b) {
    const long long aa = static_cast<long long>(a.w) * a.h, ba = static_cast<long long>(b.w) * b.h;
    if (aa != ba) return aa < ba;
    // 64 x 64 comes before 128 x 32, and 64 x 32 before 32 x 64. No two candidates tie completely,
    // so the order is fixed.
    if (std::abs(a.w - a.h) != std::abs(b.w - b.h)) return std::abs(a.w - a.h) < std::abs(b.w - b.h);
    return a.w > b.w;
  });

  std::vector<Rect> placed;
  for (Size c : candidates) {
    if (!SkylinePack(padded, order, c.w - pad, c.h - pad, placed)) continue;
    int usedRows = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      placed[i] = Rect{placed[i].x + pad, placed[i].y + pad, sizes[i].w, sizes[i].h};
      usedRows = std::max(usedRows, placed[i].y + placed[i].h + pad);
    }
    atlasWidth = c.w;
    // The height is cut to the used rows, rounded up to a whole step but never beyond the size
    // that was tried. The width stays a power of two.
    atlasHeight = std::min(c.h, (usedRows + cAtlasHeightStep - 1) / cAtlasHeightStep * cAtlasHeightStep);
    return placed;
  }
  throw std::runtime_error("atlas: the sprites do not fit in " + std::to_string(options.maxSide) + " x " +
                           std::to_string(options.maxSide));
}

Atlas BuildAtlas(const std::vector<SourceSprite>& sources, const PackOptions& options) {
  std::vector<const SourceSprite*> sorted;
  std::set<std::string> names;
  for (const SourceSprite& s : sources) {
    if (!names.insert(s.name).second) throw std::invalid_argument("atlas: two sprites are named " + s.name);
    if (s.canvas.width != sources.front().canvas.width || s.canvas.height != sources.front().canvas.height) {
      throw std::invalid_argument("atlas: " + s.name + " is not drawn on the same canvas size as " +
                                  sources.front().name);
    }
    sorted.push_back(&s);
  }
  // Names are unique by now, so the result does not depend on the order of the sources. `trims`,
  // `sizes` and `placed` all share the index of `sorted`.
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });

  std::vector<Rect> trims, sizes;
  for (const SourceSprite* s : sorted) {
    trims.push_back(OpaqueBounds(s->canvas));
    sizes.push_back(Rect{0, 0, trims.back().w, trims.back().h});
  }
  int width = 0, height = 0;
  const std::vector<Rect> placed = Pack(sizes, options, width, height);

  Atlas atlas;
  atlas.image = Image(width, height);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Image& canvas = sorted[i]->canvas;
    const Rect& t = trims[i];
    const Rect& p = placed[i];
    for (int y = 0; y < t.h; ++y) {
      std::copy_n(canvas.At(t.x, t.y + y), static_cast<std::size_t>(t.w) * 4, atlas.image.At(p.x, p.y + y));
    }
    PackedSprite sprite;
    sprite.name = sorted[i]->name;
    sprite.rect = p;
    // The canvas centre, measured from the trimmed rect's bottom-left corner.
    sprite.pivotX = static_cast<float>(canvas.width) * 0.5f - static_cast<float>(t.x);
    // Measured upwards from the bottom edge although image rows count downwards. A 14 x 10 part at
    // (80, 2) on a canvas of 120 gets (60 - 80, 12 - 60) = (-20, -48); a pivot outside the rect is
    // normal.
    sprite.pivotY = static_cast<float>(t.y + t.h) - static_cast<float>(canvas.height) * 0.5f;
    atlas.sprites.push_back(sprite);
  }
  BleedEdges(atlas.image, options.padding);
  return atlas;
}

// Gives transparent pixels near visible ones the average colour of their filled neighbours, so
// that filtered sampling at an edge does not blend in black. Alpha stays untouched, so nothing new
// becomes visible.
void BleedEdges(Image& image, int passes) {
  std::vector<std::uint8_t> filled(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) filled[static_cast<std::size_t>(y) * image.width + x] = image.At(x, y)[3] > 0;

  for (int pass = 0; pass < passes; ++pass) {
    std::vector<std::size_t> grown;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (filled[static_cast<std::size_t>(y) * image.width + x]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
            if (!filled[static_cast<std::size_t>(ny) * image.width + nx]) continue;
            const std::uint8_t* c = image.At(nx, ny);
            r += c[0];
            g += c[1];
            b += c[2];
            ++n;
          }
        }
        if (n == 0) continue;
        std::uint8_t* c = image.At(x, y);
        c[0] = static_cast<std::uint8_t>(r / n);
        c[1] = static_cast<std::uint8_t>(g / n);
        c[2] = static_cast<std::uint8_t>(b / n);
        grown.push_back(static_cast<std::size_t>(y) * image.width + x);
      }
    }
    if (grown.empty()) break;
    // Marked only after the whole pass, so each pass grows by one pixel; marking during the scan
    // would smear colours right and down.
    for (std::size_t i : grown) filled[i] = 1;
  }
}

nlohmann::json AtlasJson(const Atlas& atlas, const std::string& imageFile, float pixelsPerUnit) {
  // An explicit object, so that an atlas without sprites writes {} and not null.
  nlohmann::json sprites = nlohmann::json::object();
  for (const PackedSprite& s : atlas.sprites) {
    sprites[s.name] = {{"rect", {s.rect.x, s.rect.y, s.rect.w, s.rect.h}}, {"pivot", {s.pivotX, s.pivotY}}};
  }
  return {{"image", imageFile}, {"pixelsPerUnit", pixelsPerUnit}, {"sprites", sprites}};
}

// Puts each sprite on a line of its own. Names go through dump() so that quotes and backslashes
// are escaped.
std::string AtlasJsonText(const nlohmann::json& atlasJson) {
  std::string text = "{\n  \"image\": " + atlasJson.at("image").dump() +
                     ",\n  \"pixelsPerUnit\": " + atlasJson.at("pixelsPerUnit").dump() + ",\n  \"sprites\": {";
  const char* separator = "\n";
  for (const auto& [name, entry] : atlasJson.at("sprites").items()) {
    text += separator;
    text += "    " + nlohmann::json(name).dump() + ": {\"rect\": " + entry.at("rect").dump() +
            ", \"pivot\": " + entry.at("pivot").dump() + "}";
    separator = ",\n";
  }
  return text + "\n  }\n}\n";
}

}  // namespace tov::atlas
