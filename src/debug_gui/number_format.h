// The number patterns of the debug panels' captions and fields, independent of the
// locale: "0.000" and "0.00" (at least one integer digit, that many decimals, rounded),
// "0" (rounded to a whole number), and parsing back what a user typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tov {

// `pattern` is "0", "0.0", "0.00", ...; throws std::invalid_argument for any other.
std::string FormatNumber(float value, std::string_view pattern);
// A decimal number, optionally signed and surrounded by blanks; nullopt for anything else
// (empty text, other characters, a value out of range).
std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

}  // namespace tov
