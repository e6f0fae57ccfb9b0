/*
 * Decodes one UTF-8 sequence per call: the lead byte gives the length and first bits, each
 * continuation byte adds six more, and the result is checked before it is returned.
 */
#include "engine/ui/detail/utf8.h"

namespace tov {

char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int continuation = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    // `minimum` is the least value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused.
    continuation = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return cReplacementCharacter;
  }
  for (int i = 0; i < continuation; ++i) {
    if (at >= text.size()) return cReplacementCharacter;
    const auto next = static_cast<unsigned char>(text[at]);
    if ((next & 0xC0) != 0x80) return cReplacementCharacter;  // the next byte starts anew
    // E2 82 AC builds 2, 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
    ++at;
  }
  // Overlong forms, surrogates and values past Unicode's range are not characters.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return cReplacementCharacter;
  return value;
}

}  // namespace tov
