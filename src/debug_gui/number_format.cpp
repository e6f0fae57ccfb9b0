#include "src/debug_gui/number_format.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace tov {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  text = text.substr(first, last - first + 1);
  // from_chars takes a minus sign only; streams take either.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // A stream in the classic locale: '.' is the decimal point whatever the user's locale
  // (the browser build's library has no floating-point from_chars).
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  float value = 0.0f;
  in >> value;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string FormatNumber(float value, std::string_view pattern) {
  int decimals = 0;
  if (pattern != "0") {
    if (pattern.size() < 3 || pattern.substr(0, 2) != "0." ||
        pattern.find_first_not_of('0', 2) != std::string_view::npos)
      throw std::invalid_argument("FormatNumber: unsupported pattern \"" + std::string(pattern) + "\"");
    decimals = static_cast<int>(pattern.size()) - 2;
  }
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0.0f ? "-Infinity" : "Infinity");
  // Halves round away from zero (2.5 shows as 3), as people round; a float times a power
  // of ten up to 10^7 is exact in a double, so no tie is made or lost on the way.
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(static_cast<double>(value) * scale) / scale;
  if (rounded == 0.0) rounded = 0.0;  // no "-0.00" for a value that rounds to nothing
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(decimals) << rounded;
  return out.str();
}

}  // namespace tov
