#include "engine/render/detail/distance_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tov {
namespace {

constexpr double cFar = 1e20;

// Squared distance transform of one line (Felzenszwalb and Huttenlocher): d[q] is the
// least (q - p)^2 + f[p] over p. `v` and `z` are scratch of n and n + 1 entries.
void Transform1d(const double* f, int n, double* d, int* v, double* z) {
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  auto meet = [&](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p); };
  for (int q = 1; q < n; ++q) {
    double s = meet(q, v[k]);
    while (s <= z[k]) s = meet(q, v[--k]);  // z[0] is -infinity: k stays >= 0
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = (q - v[k]) * double(q - v[k]) + f[v[k]];
  }
}

// Distances (in drawing pixels) from each pixel to the nearest pixel where `target` holds.
std::vector<double> Distances(const std::vector<std::uint8_t>& coverage, int width, int height, bool inside) {
  std::vector<double> grid(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) grid[i] = ((coverage[i] >= 128) == inside) ? 0.0 : cFar;
  const int longest = std::max(width, height);
  std::vector<double> f(longest), d(longest), z(longest + 1);
  std::vector<int> v(longest);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) f[y] = grid[y * width + x];
    Transform1d(f.data(), height, d.data(), v.data(), z.data());
    for (int y = 0; y < height; ++y) grid[y * width + x] = d[y];
  }
  for (int y = 0; y < height; ++y) {
    Transform1d(&grid[y * width], width, d.data(), v.data(), z.data());
    for (int x = 0; x < width; ++x) grid[y * width + x] = std::sqrt(d[x]);
  }
  return grid;
}

}  // namespace

std::vector<std::uint8_t> DistanceField(const std::vector<std::uint8_t>& coverage, int width, int height, int factor,
                                        float onEdge, float perPixel) {
  const std::vector<double> toInside = Distances(coverage, width, height, true);
  const std::vector<double> toOutside = Distances(coverage, width, height, false);
  const int fieldWidth = width / factor;
  const int fieldHeight = height / factor;
  std::vector<std::uint8_t> field(static_cast<std::size_t>(fieldWidth) * fieldHeight);
  for (int fy = 0; fy < fieldHeight; ++fy) {
    for (int fx = 0; fx < fieldWidth; ++fx) {
      double sum = 0.0;
      for (int y = fy * factor; y < (fy + 1) * factor; ++y) {
        for (int x = fx * factor; x < (fx + 1) * factor; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * width + x;
          // The edge runs half a pixel from each pixel's centre.
          sum += toInside[i] > 0.0 ? -(toInside[i] - 0.5) : toOutside[i] - 0.5;
        }
      }
      const double distance = sum / (factor * factor) / factor;  // field pixels, positive inside
      field[static_cast<std::size_t>(fy) * fieldWidth + fx] =
          static_cast<std::uint8_t>(std::clamp(onEdge + distance * perPixel, 0.0, 255.0));
    }
  }
  return field;
}

}  // namespace tov
