#include "engine/render/detail/screen_occluders.h"

#include <algorithm>
#include <cmath>

#include "engine/render/quad_indices.h"

namespace tov {
namespace {

// The UI's box covers a pixel whole where its centre lies half a pixel inside the edge;
// one pixel more leaves room for the interpolation of the distance across the quad.
constexpr float cMargin = 1.5f;
// Inset pairs tried along a rounded corner.
constexpr int cCornerSteps = 16;

bool Opaque(float alpha) { return ColorByte(alpha) == 255; }

}  // namespace

bool OpaqueCore(const UiQuad& quad, glm::ivec2 screen, PixelRect& core) {
  if (quad.kind != UiQuad::Kind::Box || !Opaque(quad.color.a)) return false;
  glm::vec2 low = quad.min, high = quad.max;
  if (!(high.x > low.x && high.y > low.y)) return false;
  // As the UI's box program rounds it: never more than half the shorter side.
  float radius = std::min(std::max(quad.radius, 0.0f), 0.5f * std::min(high.x - low.x, high.y - low.y));
  if (quad.outline > 0.0f && !Opaque(quad.outlineColor.a)) {
    // Only the fill is opaque; it lies inside the outline, its corners rounded the less.
    low += quad.outline;
    high -= quad.outline;
    radius = std::max(radius - quad.outline, 0.0f);
  }
  low += cMargin;
  high -= cMargin;
  radius = std::max(radius - cMargin, 0.0f);
  const glm::vec2 size = high - low;
  if (!(size.x > 0.0f && size.y > 0.0f)) return false;

  // The rectangle inset by (a, b), its corner on the corner's arc, of the largest area.
  glm::vec2 inset(0.0f);
  float best = -1.0f;
  for (int i = 0; i <= cCornerSteps; ++i) {
    const float a = radius * static_cast<float>(i) / cCornerSteps;
    const float b = radius - std::sqrt(std::max(radius * radius - (radius - a) * (radius - a), 0.0f));
    const float area = std::max(size.x - 2.0f * a, 0.0f) * std::max(size.y - 2.0f * b, 0.0f);
    if (area > best) {
      best = area;
      inset = {a, b};
    }
  }
  // Whole pixels only, inside the screen (clamped before they become integers).
  auto pixel = [](float edge, int most) { return static_cast<int>(std::clamp(edge, 0.0f, static_cast<float>(most))); };
  core.x0 = pixel(std::ceil(low.x + inset.x), screen.x);
  core.y0 = pixel(std::ceil(low.y + inset.y), screen.y);
  core.x1 = pixel(std::floor(high.x - inset.x), screen.x);
  core.y1 = pixel(std::floor(high.y - inset.y), screen.y);
  return core.x1 > core.x0 && core.y1 > core.y0;
}

std::size_t ScreenOccluders::Find(std::span<const UiQuad> quads, glm::ivec2 screen) {
  cores_.clear();
  uncovered_.clear();
  const int least = screen.x * screen.y / cLeastShare;
  for (const UiQuad& quad : quads) {
    PixelRect core;
    if (!OpaqueCore(quad, screen, core) || core.Area() < least) continue;
    if (cores_.size() == cMost) {
      auto smallest = std::min_element(cores_.begin(), cores_.end(),
                                       [](const PixelRect& a, const PixelRect& b) { return a.Area() < b.Area(); });
      if (smallest->Area() >= core.Area()) continue;
      *smallest = core;
    } else {
      cores_.push_back(core);
    }
  }
  if (!cores_.empty()) Decompose(screen);
  return cores_.size();
}

void ScreenOccluders::Decompose(glm::ivec2 screen) {
  // Bands of rows between the cores' edges: in each, every core covers all rows or none.
  edges_.clear();
  edges_.push_back(0);
  edges_.push_back(screen.y);
  for (const PixelRect& core : cores_) {
    edges_.push_back(core.y0);
    edges_.push_back(core.y1);
  }
  std::sort(edges_.begin(), edges_.end());
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());

  above_.clear();
  for (std::size_t e = 0; e + 1 < edges_.size(); ++e) {
    const int top = edges_[e], bottom = edges_[e + 1];
    covered_.clear();
    for (const PixelRect& core : cores_) {
      if (core.y0 <= top && core.y1 >= bottom) covered_.push_back({core.x0, core.x1});
    }
    std::sort(covered_.begin(), covered_.end(), [](glm::ivec2 a, glm::ivec2 b) { return a.x < b.x; });
    open_.clear();
    int x = 0;
    for (const glm::ivec2 columns : covered_) {
      if (columns.x > x) open_.push_back({x, columns.x});
      x = std::max(x, columns.y);
    }
    if (x < screen.x) open_.push_back({x, screen.x});
    if (!open_.empty() && open_ == above_) {
      // The same columns as the band above: its rectangles, the last ones, grow down.
      for (std::size_t i = uncovered_.size() - open_.size(); i < uncovered_.size(); ++i) uncovered_[i].y1 = bottom;
    } else {
      for (const glm::ivec2 columns : open_) uncovered_.push_back({columns.x, top, columns.y, bottom});
    }
    std::swap(above_, open_);
  }
}

}  // namespace tov
