/*
 * Checks the arithmetic that turns layout settings into rectangles and scales, without a scene or
 * a window. Both tests walk a table: a row fills a newly made object through its public fields,
 * calls one function on it and compares the result with the numbers in the row. Nothing carries
 * over between rows, so they can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include "engine/ui/detail/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tov {
namespace {

struct PlaceCase {
  const char* what;
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  glm::vec2 expectedMin, expectedSize;
};

TEST(RectTransform, PlacesAgainstItsParentByAnchorsPivotAndSize) {
  // Origin and size differ on both axes, so a swapped axis or a forgotten origin shows. The last
  // row traced: width 1000 - 120 = 880, pivot at x 100 + 0.5 * 1000 = 600, left edge 600 - 0.5 *
  // 880 = 160; the pivot is at y 2200 - 210 = 1990 and the lower edge at 1990 - 250 = 1740.
  const UiRect parent{{100.0f, 200.0f}, {1000.0f, 2000.0f}};
  const PlaceCase cases[] = {
      {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {500, 1150}, {200, 100}},
      {"moved from the anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, -20},
       {200, 100},
       {510, 1130},
       {200, 100}},
      {"bottom centre, pivot at its base",
       {0.5f, 0},
       {0.5f, 0},
       {0.5f, 0},
       {0, 50},
       {200, 100},
       {500, 250},
       {200, 100}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {150, 150}, {910, 2010}, {150, 150}},
      {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200}, {1000, 2000}},
      {"stretched across, inset", {0, 1}, {1, 1}, {0.5f, 1}, {0, -210}, {-120, 250}, {160, 1740}, {880, 250}},
  };
  for (const PlaceCase& c : cases) {
    RectTransform t;
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.position;
    t.sizeDelta = c.size;
    const UiRect placed = t.Place(parent);
    EXPECT_FLOAT_EQ(placed.min.x, c.expectedMin.x) << c.what;
    EXPECT_FLOAT_EQ(placed.min.y, c.expectedMin.y) << c.what;
    EXPECT_FLOAT_EQ(placed.size.x, c.expectedSize.x) << c.what;
    EXPECT_FLOAT_EQ(placed.size.y, c.expectedSize.y) << c.what;
  }
}

TEST(Canvas, ScalesTheReferenceLayoutToTheScreen) {
  struct Case {
    Canvas::ScreenMatchMode mode;
    float match;
    glm::vec2 screen;
    float scale;
  };
  // No reference resolution is set, so the rows rest on the default of 1080 x 1920. A match of 0.5
  // blends the ratios 0.5 and 1 geometrically: sqrt(0.5) = 0.7071, where a plain average would
  // give 0.75.
  const Case cases[] = {
      {Canvas::ScreenMatchMode::Expand, 0.5f, {1080, 1920}, 1.0f},
      {Canvas::ScreenMatchMode::Expand, 0.5f, {540, 960}, 0.5f},
      {Canvas::ScreenMatchMode::Expand, 0.5f, {1920, 1080}, 0.5625f},  // the height limits: nothing cut off
      {Canvas::ScreenMatchMode::Expand, 0.5f, {1080, 2400}, 1.0f},     // a taller phone gains room
      {Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {540, 1920}, 0.5f},
      {Canvas::ScreenMatchMode::MatchWidthOrHeight, 1.0f, {540, 1920}, 1.0f},
      {Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {540, 1920}, 0.70710677f},
      {Canvas::ScreenMatchMode::Expand, 0.5f, {0, 0}, 1.0f},  // a minimised window
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.screenMatchMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
  }
}

}  // namespace
}  // namespace tov
