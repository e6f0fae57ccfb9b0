// Checks an OpenType font's tables before the glyph reader touches them. The reader trusts
// every offset, count and search parameter a file states, so each one it will follow is
// checked against the file first; what fails is refused (the font) or left unread (its
// kerning).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tov {

struct FontTables {
  int numGlyphs = 0;
  std::size_t cffBegin = 0;  // the CFF table, as bytes of the file
  std::size_t cffEnd = 0;
  bool kernUsable = false;  // the "kern" table may be read
  bool gposUsable = false;  // the "GPOS" table's pair kerning may be read
};

// Why `data` cannot be used as a font, or "" when it can; fills `tables`. Only fonts with
// CFF outlines (.otf) are read: the game's font is one.
std::string CheckFontTables(const unsigned char* data, std::size_t size, FontTables& tables);

}  // namespace tov
