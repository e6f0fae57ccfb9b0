// The nesting depth the game's JSON files may reach. Parsing, building objects and freeing
// them all recurse, so an absurdly deep file would overflow the stack; it is refused first.
#pragma once

#include <cstddef>
#include <string_view>

namespace tov {

constexpr int cMaxJsonNesting = 256;

// The line (from 1) on which `text` opens an array or object nested deeper than
// `maxDepth`, or 0 when it nests no deeper. Brackets inside strings do not count.
std::size_t LineOfTooDeepNesting(std::string_view text, int maxDepth = cMaxJsonNesting);

}  // namespace tov
