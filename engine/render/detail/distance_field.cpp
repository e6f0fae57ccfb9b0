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

// Squared distances along each column to the nearest pixel of that column on the `inside`
// side (cFar where there is none): two scans, as a column's values are only 0 or far. Row by
// row, so both run along memory.
void ColumnDistances(const std::vector<std::uint8_t>& coverage, int width, int height, bool inside,
                     std::vector<double>& grid) {
  std::vector<int> nearest(width, -1);  // per column, the row of the last such pixel seen
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      if ((coverage[i] >= 128) == inside) nearest[x] = y;
      grid[i] = nearest[x] < 0 ? cFar : double(y - nearest[x]) * (y - nearest[x]);
    }
  }
  std::fill(nearest.begin(), nearest.end(), -1);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      if ((coverage[i] >= 128) == inside) nearest[x] = y;
      if (nearest[x] >= 0) grid[i] = std::min(grid[i], double(nearest[x] - y) * (nearest[x] - y));
    }
  }
}

// Distances (in drawing pixels) from each pixel to the nearest pixel on the `inside` side.
std::vector<double> Distances(const std::vector<std::uint8_t>& coverage, int width, int height, bool inside) {
  std::vector<double> grid(coverage.size());
  ColumnDistances(coverage, width, height, inside, grid);
  std::vector<double> d(width), z(width + 1);
  std::vector<int> v(width);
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
