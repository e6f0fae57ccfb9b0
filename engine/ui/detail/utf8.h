// Decoding UTF-8 one code point at a time, for text labels. Malformed bytes never stop a
// label: each becomes U+FFFD and decoding goes on with the next byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace tov {

inline constexpr char32_t cReplacementCharacter = 0xFFFD;

// The code point starting at `text[at]`; advances `at` past it. `at` must be < size.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace tov
