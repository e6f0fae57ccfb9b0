// Signed distance fields from coverage bitmaps, for the font's glyphs. The glyph is drawn
// `factor` times larger than its field and the exact Euclidean distance transform of that
// drawing is averaged down, so curves of every outline kind (the font rasteriser flattens
// them) come out smooth.
#pragma once

#include <cstdint>
#include <vector>

namespace tov {

// `coverage` holds `width` * `height` bytes (>= 128 is inside), both multiples of `factor`.
// Returns (width / factor) * (height / factor) field bytes: `onEdge` at the outline, rising
// by `perPixel` for each field pixel inwards and falling outwards, clamped to 0..255.
std::vector<std::uint8_t> DistanceField(const std::vector<std::uint8_t>& coverage, int width, int height, int factor,
                                        float onEdge, float perPixel);

}  // namespace tov
