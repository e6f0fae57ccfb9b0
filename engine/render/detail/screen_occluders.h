// Occluders: regions of the screen that a UI quad drawn after the scene overwrites whole.
// There the quad's colour is opaque (its alpha byte 255) and, blended over anything
// (one, one minus source alpha), replaces it: the scene's fragments beneath change
// nothing on screen, so a camera drawing straight onto the screen can leave them undrawn,
// and the screen is the same to the bit. Only plain boxes count (a sprite's texture may
// hold alpha; a glyph's edge is soft): for a rounded box, the largest rectangle its corners
// do not reach; with an outline that is not opaque, only its fill; and everywhere only
// pixels that lie wholly a pixel and more inside its soft edge.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/render/ui_quad.h"

namespace tov {

// Whole pixels of the screen, from the top left: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  int Area() const { return (x1 - x0) * (y1 - y0); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The rectangle of `quad` that it draws opaque for certain, on a screen of `screen`
// pixels; false when there is none.
bool OpaqueCore(const UiQuad& quad, glm::ivec2 screen, PixelRect& core);

class ScreenOccluders {
 public:
  // The most occluders kept, the largest: each one splits the scene's draw further.
  static constexpr std::size_t cMost = 8;
  // One covering less of the screen than this share spares too few fragments to pay for
  // the draws it adds.
  static constexpr int cLeastShare = 64;  // 1/64

  // Finds the occluders among `quads`, drawn over a screen of `screen` pixels, and the
  // rectangles left uncovered; returns how many occluders it kept. Steady-state calls
  // allocate nothing.
  std::size_t Find(std::span<const UiQuad> quads, glm::ivec2 screen);
  // Disjoint rectangles that together hold every pixel no occluder covers (empty when
  // they cover the whole screen), in screen pixels from the top left.
  const std::vector<PixelRect>& Uncovered() const { return uncovered_; }

 private:
  void Decompose(glm::ivec2 screen);

  std::vector<PixelRect> cores_;
  std::vector<int> edges_;           // the rows where some core starts or ends
  std::vector<glm::ivec2> covered_;  // a band's covered columns, [x0, x1)
  std::vector<glm::ivec2> open_;     // its uncovered ones
  std::vector<glm::ivec2> above_;    // the band above's uncovered ones
  std::vector<PixelRect> uncovered_;
};

}  // namespace tov
