// The glyph fields against the definition: each drawing pixel's distance to the nearest
// pixel of the other side, found by trying every pixel.
#include "engine/render/detail/distance_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace tov::testing {
namespace {

constexpr int cFactor = 4;
// An edge value of 128 with 20 steps per field pixel lets a byte span about 6.4 field pixels
// either way: at 6.35 inside the value reaches 255, at 6.4 outside it reaches 0.
constexpr float cOnEdge = 128.0f;
constexpr float cPerPixel = 20.0f;

// The result is stored row by row, and a pixel is either 0 or 255, so the comparison rests on
// whole pixels without partial coverage.
std::vector<std::uint8_t> Draw(int width, int height, const std::function<bool(int, int)>& inside) {
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) coverage[static_cast<std::size_t>(y) * width + x] = inside(x, y) ? 255 : 0;
  }
  return coverage;
}

std::vector<std::uint8_t> BruteForceField(const std::vector<std::uint8_t>& coverage, int width, int height) {
  // Distances run between pixel centres. A pixel that is itself on the asked side finds itself and
  // yields 0, which the caller uses to tell inside from outside.
  auto nearest = [&](int x, int y, bool side) {
    double best = 1e10;  // no pixel of that side: far, as the clamp makes of it
    for (int v = 0; v < height; ++v) {
      for (int u = 0; u < width; ++u) {
        if ((coverage[static_cast<std::size_t>(v) * width + u] >= 128) == side)
          best = std::min(best, std::hypot(double(u - x), double(v - y)));
      }
    }
    return best;
  };
  std::vector<std::uint8_t> field;
  for (int fy = 0; fy < height / cFactor; ++fy) {
    for (int fx = 0; fx < width / cFactor; ++fx) {
      double sum = 0.0;
      for (int y = fy * cFactor; y < (fy + 1) * cFactor; ++y) {
        for (int x = fx * cFactor; x < (fx + 1) * cFactor; ++x) {
          const double toInside = nearest(x, y, true);
          // The edge lies half a pixel from the centres beside it, hence the 0.5. An inside pixel
          // next to an outside one has distance 1 and counts +0.5, its neighbour -0.5.
          sum += toInside > 0.0 ? -(toInside - 0.5) : nearest(x, y, false) - 0.5;
        }
      }
      // The mean over the block's 16 pixels is divided by the factor once more to turn drawing
      // pixels into field pixels: a mean of 8 becomes 2, stored as 128 + 2 * 20 = 168.
      const double distance = sum / (cFactor * cFactor) / cFactor;
      // The clamp has to come before the cast, since a drawing with one side missing gives
      // distances near 1e10 that no byte holds.
      field.push_back(static_cast<std::uint8_t>(std::clamp(cOnEdge + distance * cPerPixel, 0.0, 255.0)));
    }
  }
  return field;
}

struct Shape {
  const char* name;
  int width;
  int height;
  std::function<bool(int, int)> inside;
};

TEST(DistanceFieldTest, MatchesTheDistancesFoundByTryingEveryPixel) {
  const std::vector<Shape> shapes = {
      {"a disc", 48, 40, [](int x, int y) { return std::hypot(x - 23.5, y - 19.5) < 12.0; }},
      {"a ring", 40, 40, [](int x, int y) { return std::abs(std::hypot(x - 20.0, y - 20.0) - 11.0) < 3.0; }},
      {"a one-pixel vertical stroke", 32, 24, [](int x, int) { return x == 13; }},
      {"a diagonal stroke", 36, 28, [](int x, int y) { return std::abs(x - y) <= 1; }},
      {"two specks in far corners", 40, 32, [](int x, int y) { return (x == 0 && y == 0) || (x == 39 && y == 31); }},
      {"inside only", 16, 16, [](int, int) { return true; }},
      {"outside only", 16, 16, [](int, int) { return false; }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const auto coverage = Draw(shape.width, shape.height, shape.inside);
    const auto field = DistanceField(coverage, shape.width, shape.height, cFactor, cOnEdge, cPerPixel);
    const auto expected = BruteForceField(coverage, shape.width, shape.height);
    ASSERT_EQ(field.size(), expected.size());
    int worst = 0;
    // Bytes are promoted to int before the subtraction, so a negative difference does not wrap.
    for (std::size_t i = 0; i < field.size(); ++i) worst = std::max(worst, std::abs(field[i] - expected[i]));
    EXPECT_LE(worst, 1) << "largest difference from the definition, in field steps";
  }
}

}  // namespace
}  // namespace tov::testing
