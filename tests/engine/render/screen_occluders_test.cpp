// Which UI quads hide the scene beneath them, and the rectangles the scene is still drawn
// in: every pixel no occluder covers in exactly one of them.
#include "engine/render/detail/screen_occluders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <random>
#include <vector>

namespace tov::testing {
namespace {

// Radius, outline and kind keep the defaults of UiQuad; the tests set them where a case needs
// them.
UiQuad Box(glm::vec2 min, glm::vec2 max, float alpha = 1.0f) {
  UiQuad quad;
  quad.min = min;
  quad.max = max;
  quad.color = {0.3f, 0.6f, 0.9f, alpha};
  return quad;
}

// How far inside a box's shape (positive inside) the point lies, as the UI's program has it.
float Inside(const UiQuad& box, glm::vec2 p) {
  const glm::vec2 extent = (box.max - box.min) * 0.5f;
  // The radius can't exceed half the shorter side. A radius of 1000 on a box 180 high becomes 90,
  // which rounds the short ends fully.
  const float radius = std::min(box.radius, std::min(extent.x, extent.y));
  // q measures how far the point lies beyond the inner rectangle left when the radius is taken off
  // each side. Both parts are negative inside it, and both are positive near a rounded corner.
  const glm::vec2 q = glm::abs(p - (box.min + extent)) - (extent - glm::vec2(radius));
  // The length handles the corners and the last term the inside. At the middle of a
  // square-cornered box 200 wide and high, q is (-100, -100) and the result is 0 - 0 + 100 = 100.
  return radius - glm::length(glm::max(q, glm::vec2(0.0f))) - std::min(std::max(q.x, q.y), 0.0f);
}

TEST(ScreenOccludersTest, OnlyOpaquePlainBoxesHideAnything) {
  const glm::ivec2 screen(400, 300);
  struct Case {
    const char* name;
    std::function<void(UiQuad&)> change;
    bool hides;
  };
  // The two alpha cases lie on either side of rounding to a byte: 0.999 * 255 is 254.7 and rounds
  // to 255, while 0.995 * 255 is 253.7 and rounds to 254.
  const std::vector<Case> cases = {
      {"opaque", [](UiQuad&) {}, true},
      {"almost opaque", [](UiQuad& q) { q.color.a = 0.995f; }, false},
      {"opaque to the byte", [](UiQuad& q) { q.color.a = 0.999f; }, true},
      {"a sprite, whose texture may hold alpha", [](UiQuad& q) { q.kind = UiQuad::Kind::Sprite; }, false},
      {"a glyph", [](UiQuad& q) { q.kind = UiQuad::Kind::Glyph; }, false},
      {"under a pixel and a half across", [](UiQuad& q) { q.max.x = q.min.x + 3.0f; }, false},
      {"translucent outline thicker than the box",
       [](UiQuad& q) {
         // The box is 200 pixels across, so an outline of 200 reaches past its middle from every
         // side and leaves no opaque fill.
         q.outline = 200.0f;
         q.outlineColor = {0, 0, 0, 0.5f};
       },
       false},
      {"wholly off the screen",
       [](UiQuad& q) {
         q.min.x = 500.0f;
         q.max.x = 600.0f;
       },
       false},
  };
  for (const Case& c : cases) {
    UiQuad quad = Box({100, 50}, {300, 250});
    c.change(quad);
    PixelRect core;
    EXPECT_EQ(OpaqueCore(quad, screen, core), c.hides) << c.name;
  }
}

// Every pixel of a core lies wholly inside the part of the box drawn opaque: its centre at
// least half a pixel inside the shape (and inside the fill where the outline is not opaque).
TEST(ScreenOccludersTest, ACoreLiesWhereTheBoxIsDrawnOpaque) {
  const glm::ivec2 screen(400, 300);
  struct Case {
    const char* name;
    float radius;
    float outline;
    float outlineAlpha;
    double leastShare;  // of the box's area
  };
  const std::vector<Case> cases = {
      {"square corners", 0.0f, 0.0f, 1.0f, 0.95},
      {"rounded", 40.0f, 0.0f, 1.0f, 0.7},
      {"a pill", 1000.0f, 0.0f, 1.0f, 0.5},
      {"an opaque outline", 40.0f, 9.0f, 1.0f, 0.7},
      {"a translucent outline", 40.0f, 9.0f, 0.5f, 0.6},
  };
  for (const Case& c : cases) {
    // The corners lie off the pixel grid, so the box's edges cut through pixels that the core must
    // leave out.
    UiQuad box = Box({100.3f, 50.6f}, {310.2f, 230.9f});
    box.radius = c.radius;
    box.outline = c.outline;
    box.outlineColor = {0, 0, 0, c.outlineAlpha};
    PixelRect core;
    ASSERT_TRUE(OpaqueCore(box, screen, core)) << c.name;
    // The outline is taken from the inside of the box. With a translucent one of 9 pixels, a core
    // pixel's centre has to be at least 9.5 pixels deep.
    const float fillInset = c.outlineAlpha < 1.0f ? c.outline : 0.0f;
    for (int y = core.y0; y < core.y1; ++y) {
      for (int x = core.x0; x < core.x1; ++x) {
        const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        ASSERT_GE(Inside(box, centre) - fillInset, 0.5f) << c.name << " at " << x << ", " << y;
      }
    }
    const glm::vec2 size = box.max - box.min;
    // Without a lower bound on the area, a core of a few pixels in the middle would pass the check
    // above.
    EXPECT_GE(core.Area(), c.leastShare * size.x * size.y) << c.name;
  }
}

// Counts, for every pixel, the uncovered rectangles holding it: one where no core lies,
// none under a core.
void ExpectPartition(const ScreenOccluders& occluders, const std::vector<PixelRect>& cores, glm::ivec2 screen,
                     const std::string& what) {
  std::vector<int> held(static_cast<std::size_t>(screen.x * screen.y), 0);
  for (const PixelRect& r : occluders.Uncovered()) {
    // Rectangles are half open, with x1 and y1 just past the last pixel. The bounds are asserted
    // first because they index the counters below.
    ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= screen.x && r.y1 <= screen.y && r.Area() > 0) << what;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) ++held[static_cast<std::size_t>(y * screen.x + x)];
  }
  for (int y = 0; y < screen.y; ++y) {
    for (int x = 0; x < screen.x; ++x) {
      bool covered = false;
      for (const PixelRect& c : cores) covered = covered || (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1);
      // A count of 2 means overlapping rectangles, which would draw translucent sprites twice; a 0
      // outside the cores means a hole. Cores may overlap each other.
      ASSERT_EQ(held[static_cast<std::size_t>(y * screen.x + x)], covered ? 0 : 1) << what << " at " << x << ", " << y;
    }
  }
}

TEST(ScreenOccludersTest, TheUncoveredRectanglesHoldEveryOtherPixelOnce) {
  const glm::ivec2 screen(97, 61);
  std::mt19937 random(7);
  // The range goes past the screen on both sides, and with the factor 0.6 y runs from -12 to 66
  // over a height of 61, so many boxes are cut by the edge.
  std::uniform_real_distribution<float> along(-20.0f, 110.0f);
  // One object serves all trials, so anything left over from an earlier search would show up in a
  // later one.
  ScreenOccluders occluders;
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<UiQuad> quads;
    // One to six boxes stay below the limit of cMost, which the recount below does not apply.
    const int count = 1 + trial % 6;
    for (int i = 0; i < count; ++i) {
      const glm::vec2 a(along(random), along(random) * 0.6f), b(along(random), along(random) * 0.6f);
      quads.push_back(Box(glm::min(a, b), glm::max(a, b)));
    }
    const std::size_t found = occluders.Find(quads, screen);
    std::vector<PixelRect> cores;
    for (const UiQuad& quad : quads) {
      PixelRect core;
      // The same least area as in the search is applied here, so the two counts have to agree.
      if (OpaqueCore(quad, screen, core) && core.Area() >= screen.x * screen.y / ScreenOccluders::cLeastShare)
        cores.push_back(core);
    }
    ASSERT_EQ(found, cores.size()) << "trial " << trial;
    if (found > 0) ExpectPartition(occluders, cores, screen, "trial " + std::to_string(trial));
  }

  // Bounds of 1e30 do not fit an int, so they have to be limited to the screen before they become
  // pixels.
  const std::vector<UiQuad> whole = {Box({-1e30f, -5}, {1e30f, 100})};
  ASSERT_EQ(occluders.Find(whole, screen), 1u);
  EXPECT_TRUE(occluders.Uncovered().empty()) << "a box over the whole screen leaves nothing to draw";
}

TEST(ScreenOccludersTest, KeepsTheLargestAndLeavesOutTheSmallOnes) {
  const glm::ivec2 screen(800, 800);                    // an occluder needs 10,000 pixels
  std::vector<UiQuad> quads = {Box({0, 0}, {90, 90})};  // under 10,000 once inside its edge
  // The boxes are 70 wide and grow from 200 to 380 in height, so all ten are large enough to
  // qualify and their order by size is the order in which they are made.
  for (int i = 0; i < 10; ++i) {
    const float x = static_cast<float>(i * 80);
    quads.push_back(Box({x, 100}, {x + 70, 300.0f + 20.0f * static_cast<float>(i)}));
  }
  ScreenOccluders occluders;
  ASSERT_EQ(occluders.Find(quads, screen), ScreenOccluders::cMost);
  auto drawnAt = [&](int x, int y) {
    for (const PixelRect& r : occluders.Uncovered())
      if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
  };
  // The columns 35, 115 and 195 are the middles of the first three boxes, and row 200 crosses all
  // of them. Ten qualify and eight are kept, so the first two must drop out.
  EXPECT_TRUE(drawnAt(35, 200)) << "the shortest box is left out";
  EXPECT_TRUE(drawnAt(115, 200)) << "the second shortest is left out";
  EXPECT_FALSE(drawnAt(195, 200)) << "the third is kept";
  EXPECT_TRUE(drawnAt(45, 45)) << "the small box is left out";
}

}  // namespace
}  // namespace tov::testing
