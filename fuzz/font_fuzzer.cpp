// Font files (assets/fonts/ui.otf): the tables checked, then the characters the game shows
// looked up, rasterised and kerned, as a label would draw them. A font that fails its
// checks serves the placeholder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tov::Log::SetCapture(true);
  tov::Log::Clear();
  tov::Font font(std::vector<std::uint8_t>(data, data + size), "fuzz.otf");
  // ASCII, kana, a full-width mark, a kanji, and a character no font maps.
  const char32_t characters[] = {U'A', U'g', U' ', U'1', U'あ', U'ア', U'！', U'答', U'\U0010FFFF'};
  const tov::Font::Glyph* previous = nullptr;
  for (char32_t c : characters) {
    const tov::Font::Glyph& glyph = font.Find(c);
    if (previous) font.Kerning(*previous, glyph);
    previous = &glyph;
  }
  return 0;
}
