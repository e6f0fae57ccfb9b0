/*
 * Walks a font file's table directory and then the tables that matter, reading big-endian numbers
 * through Span, which gives no value rather than read out of bounds. CheckFontTables runs first:
 * it finds the tables, checks the metrics' sizes and hands a sub-span of the file to each helper.
 * CmapProblem and CffProblem answer with a reason that refuses the font, while KernUsable and
 * GposUsable only decide whether kerning is read. An optional dereferenced without a test rests on
 * an earlier check that covered the same bytes, so that check must stay ahead of the read.
 */
#include "engine/render/detail/font_tables.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tov {
namespace {

// A byte range of the file; reads outside it give nothing.
struct Span {
  // Points into the caller's bytes and owns nothing, so a Span must not outlive the font data.
  const unsigned char* data = nullptr;
  std::size_t size = 0;

  // Compares by subtracting, so that no sum of file values can wrap. With size 100, at 96 and
  // count 8, the test is 8 <= 4 and fails. An empty range exactly at the end is accepted.
  bool Has(std::uint64_t at, std::uint64_t count) const { return at <= size && count <= size - at; }
  std::optional<std::uint32_t> U8(std::uint64_t at) const {
    if (!Has(at, 1)) return std::nullopt;
    return data[at];
  }
  std::optional<std::uint32_t> U16(std::uint64_t at) const {
    if (!Has(at, 2)) return std::nullopt;
    return std::uint32_t(data[at]) << 8 | data[at + 1];
  }
  std::optional<std::uint32_t> U32(std::uint64_t at) const {
    if (!Has(at, 4)) return std::nullopt;
    return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 | std::uint32_t(data[at + 2]) << 8 |
           data[at + 3];
  }
  // Has() keeps both within size, so they fit a size_t.
  Span Sub(std::uint64_t at) const {
    // An offset outside gives an empty Span, on which every read yields none. Callers can
    // therefore follow an offset first and find out that it was wrong at the next read.
    return Has(at, 0) ? Span{data + at, size - static_cast<std::size_t>(at)} : Span{};
  }
  Span Sub(std::uint64_t at, std::uint64_t count) const {
    return Has(at, count) ? Span{data + at, static_cast<std::size_t>(count)} : Span{};
  }
};

// One entry of the table directory, with its offset counted from the start of the file. `present`
// tells a missing table from one of length 0.
struct TableRecord {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool present = false;
};

// The character map the reader picks (the last Unicode one) must be a format it reads
// with every search step inside the map.
std::string CmapProblem(Span cmap) {
  const auto count = cmap.U16(2);
  // A record takes 8 bytes: platform, encoding and a 32-bit offset. This one check covers the
  // unguarded reads in the loop below.
  if (!count || !cmap.Has(4, std::uint64_t(*count) * 8)) return "the character map's records run past its end";
  std::optional<std::uint32_t> chosen;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::uint32_t platform = *cmap.U16(4 + 8 * i);
    const std::uint32_t encoding = *cmap.U16(6 + 8 * i);
    // There is no break: a later match replaces an earlier one, so the map checked is the same one
    // the reader picks.
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = *cmap.U32(8 + 8 * i);
  }
  if (!chosen) return "no Unicode character map";
  // The record's offset counts from the start of the "cmap" table. One past the end gives an empty
  // map, which the missing format then reports.
  const Span map = cmap.Sub(*chosen);
  const auto format = map.U16(0);
  if (!format) return "the character map lies outside its table";
  switch (*format) {
    case 0: {
      const auto length = map.U16(2);
      // The stated length includes the 6 bytes of header, so anything smaller is refused.
      if (!length || *length < 6 || !map.Has(0, *length)) return "a format 0 character map runs past its table";
      return "";
    }
    case 6: {
      const auto entries = map.U16(8);
      if (!entries || !map.Has(10, std::uint64_t(*entries) * 2)) return "a format 6 character map runs past its table";
      return "";
    }
    case 4: {
      const auto doubled = map.U16(6);
      // The file stores twice the segment count, so an odd number is damaged and zero leaves
      // nothing to search.
      if (!doubled || *doubled == 0 || *doubled % 2) return "a format 4 character map without segments";
      const std::uint32_t segments = *doubled / 2;
      // Four arrays of 2 bytes per segment follow the 14-byte header, with 2 bytes of padding
      // after the first: 8 * segments + 2 in all.
      if (!map.Has(14, std::uint64_t(segments) * 8 + 2)) return "a format 4 character map runs past its table";
      // Finds the largest power of two within the segment count, and its logarithm. For 5
      // segments, power is 4 and log is 2, so the three fields must read 8, 2 and 2.
      std::uint32_t power = 1, log = 0;
      while (power * 2 <= segments) power *= 2, ++log;
      // The reader's binary search trusts these; only the standard values keep it inside.
      if (*map.U16(8) != 2 * power || *map.U16(10) != log || *map.U16(12) != 2 * segments - 2 * power)
        return "a format 4 character map with wrong search parameters";
      for (std::uint32_t i = 0; i < segments; ++i) {
        const std::uint32_t end = *map.U16(14 + 2 * i);
        const std::uint32_t start = *map.U16(16 + 2 * segments + 2 * i);
        // A range offset counts from its own position in the file, not from the start of the map.
        // With 2 segments, the second one's offset sits at 16 + 12 + 2 = 30; if it holds 6, the
        // segment's glyph numbers start at 36.
        const std::uint64_t rangeAt = 16 + 6 * std::uint64_t(segments) + 2 * i;
        const std::uint32_t rangeOffset = *map.U16(rangeAt);
        // An offset of 0 means the segment has no glyph array. The test of start against end comes
        // before the subtraction, which would otherwise wrap. Characters 65 to 70 need 6 entries,
        // 12 bytes.
        if (rangeOffset && start <= end && !map.Has(rangeAt + rangeOffset, 2 * (std::uint64_t(end - start) + 1)))
          return "a format 4 character map points past its table";
      }
      return "";
    }
    case 12:
    case 13: {
      // Both formats share this layout: a 16-byte header, then groups of 12 bytes each.
      const auto groups = map.U32(12);
      if (!groups || !map.Has(16, std::uint64_t(*groups) * 12)) return "a character map's groups run past its table";
      return "";
    }
    default:
      return "a character map of format " + std::to_string(*format) + ", which is not read";
  }
}

bool KernUsable(Span kern) {
  const auto tables = kern.U16(2);
  const auto pairs = kern.U16(10);
  // The pairs of the first subtable begin after 18 bytes of headers and take 6 bytes each: two
  // glyphs and a value.
  return tables && pairs && kern.Has(18, std::uint64_t(*pairs) * 6);
}

// A coverage table whose every index is below `limit` (0: no limit) and inside the table.
bool CoverageFits(Span coverage, std::uint32_t limit) {
  const auto format = coverage.U16(0);
  const auto count = coverage.U16(2);
  if (!format || !count) return false;
  // Format 1 lists glyphs, and a glyph's place in the list is its index, so the highest index is
  // count - 1.
  if (*format == 1) return coverage.Has(4, std::uint64_t(*count) * 2) && (!limit || *count <= limit);
  if (*format != 2 || !coverage.Has(4, std::uint64_t(*count) * 6)) return false;
  for (std::uint32_t r = 0; r < *count; ++r) {
    const std::uint32_t start = *coverage.U16(4 + 6 * r), end = *coverage.U16(6 + 6 * r);
    const std::uint32_t first = *coverage.U16(8 + 6 * r);
    // Within a range, the index rises with the glyph. Glyphs 10 to 14 starting at index 3 reach
    // index 7, so the limit must be at least 8. The sum is made in 64 bits, and a range with its
    // end before its start holds no glyph.
    if (end >= start && limit && std::uint64_t(first) + (end - start) >= limit) return false;
  }
  return true;
}

// The reader checks the class it finds against the class counts itself.
bool ClassDefFits(Span classes) {
  const auto format = classes.U16(0);
  if (format == 1u) {
    const auto count = classes.U16(4);
    return count && classes.Has(6, std::uint64_t(*count) * 2);
  }
  if (format == 2u) {
    const auto count = classes.U16(2);
    return count && classes.Has(4, std::uint64_t(*count) * 6);
  }
  // An empty span has no format at all and fails here, which is how an offset outside the table is
  // caught.
  return format.has_value();  // other formats give no class
}

// The pair-adjustment lookups the reader walks, with every offset inside the table.
bool GposUsable(Span gpos) {
  if (!gpos.Has(0, 10)) return false;
  if (gpos.U16(0) != 1u || gpos.U16(2) != 0u) return true;  // the reader skips other versions
  const auto listAt = gpos.U16(8);
  if (!listAt) return false;
  const Span list = gpos.Sub(*listAt);
  const auto lookups = list.U16(0);
  if (!lookups || !list.Has(2, std::uint64_t(*lookups) * 2)) return false;
  for (std::uint32_t i = 0; i < *lookups; ++i) {
    // Each offset counts from the structure that holds it: lookups from the list, subtables from
    // their lookup, coverage, classes and pair sets from their subtable.
    const Span lookup = list.Sub(*list.U16(2 + 2 * i));
    const auto type = lookup.U16(0);
    const auto subtables = lookup.U16(4);
    if (!type || !subtables) return false;
    // Only pair adjustment is followed further. A lookup of another type still had to have a
    // readable type and subtable count.
    if (*type != 2) continue;
    if (!lookup.Has(6, std::uint64_t(*subtables) * 2)) return false;
    for (std::uint32_t s = 0; s < *subtables; ++s) {
      const Span table = lookup.Sub(*lookup.U16(6 + 2 * s));
      const auto format = table.U16(0);
      const auto coverageAt = table.U16(2);
      const auto value1 = table.U16(4), value2 = table.U16(6);
      if (!format || !coverageAt || !value1 || !value2) return false;
      // Only subtables with one 16-bit value for the first glyph and none for the second count as
      // read, which fixes the record sizes used below. The others must still have a coverage table
      // that fits.
      const bool read = *value1 == 4 && *value2 == 0 && (*format == 1 || *format == 2);
      if (*format == 1 && read) {
        const auto pairSets = table.U16(8);
        if (!pairSets || !table.Has(10, std::uint64_t(*pairSets) * 2)) return false;
        // The coverage index picks the pair set, so it must stay below their number.
        if (!CoverageFits(table.Sub(*coverageAt), *pairSets)) return false;
        for (std::uint32_t p = 0; p < *pairSets; ++p) {
          const Span pairs = table.Sub(*table.U16(10 + 2 * p));
          const auto count = pairs.U16(0);
          // A record is the second glyph and one value, 4 bytes.
          if (!count || !pairs.Has(2, std::uint64_t(*count) * 4)) return false;
        }
      } else if (*format == 2 && read) {
        const auto class1 = table.U16(12), class2 = table.U16(14);
        if (!CoverageFits(table.Sub(*coverageAt), 0) || !class1 || !class2) return false;
        if (!ClassDefFits(table.Sub(*table.U16(8))) || !ClassDefFits(table.Sub(*table.U16(10)))) return false;
        // The values form a matrix of class1 rows by class2 columns, 2 bytes each, multiplied in
        // 64 bits so that two large counts cannot wrap.
        if (!table.Has(16, std::uint64_t(*class1) * *class2 * 2)) return false;
      } else if (!CoverageFits(table.Sub(*coverageAt), 0)) {
        return false;
      }
    }
  }
  return true;
}

// A CFF INDEX at `at`: its end, or none when it does not fit.
std::optional<std::uint64_t> IndexEnd(Span cff, std::uint64_t at) {
  const auto count = cff.U16(at);
  if (!count) return std::nullopt;
  // An empty INDEX is just its count, with no offset size or offsets after it.
  if (*count == 0) return at + 2;
  const auto offSize = cff.U8(at + 2);
  if (!offSize || *offSize < 1 || *offSize > 4) return std::nullopt;
  const std::uint64_t offsets = at + 3;
  if (!cff.Has(offsets, (std::uint64_t(*count) + 1) * *offSize)) return std::nullopt;
  // Offsets count from the byte before the objects, so the smallest valid one is 1. Requiring that
  // they never fall keeps the lengths IndexAt computes from going negative.
  std::uint64_t previous = 1;
  for (std::uint32_t i = 0; i <= *count; ++i) {
    std::uint64_t offset = 0;
    for (std::uint32_t b = 0; b < *offSize; ++b) offset = offset << 8 | cff.data[offsets + i * *offSize + b];
    if (offset < previous) return std::nullopt;
    previous = offset;
  }
  // For an INDEX at 10 with one-byte offsets 1, 4, 6, the offsets fill bytes 13 to 15, `data` is
  // 15 and the end is 15 + 6 = 21, leaving bytes 16 to 20 for the two objects.
  const std::uint64_t data = offsets + (std::uint64_t(*count) + 1) * *offSize - 1;
  if (!cff.Has(data, previous)) return std::nullopt;
  return data + previous;
}

// Object `i` of the INDEX at `at`, which IndexEnd found to fit.
Span IndexAt(Span cff, std::uint64_t at, std::uint32_t i) {
  const std::uint32_t offSize = *cff.U8(at + 2);
  const std::uint32_t count = *cff.U16(at);
  auto read = [&](std::uint32_t k) {
    std::uint64_t offset = 0;
    for (std::uint32_t b = 0; b < offSize; ++b) offset = offset << 8 | cff.data[at + 3 + k * offSize + b];
    return offset;
  };
  const std::uint64_t data = at + 3 + (std::uint64_t(count) + 1) * offSize - 1;
  // Reads offset i + 1 for the length, so `i` must be below the count; callers make sure of that.
  return cff.Sub(data + read(i), read(i + 1) - read(i));
}

// Operand `index` of operator `op` (escaped operators as 0x100 | op) in a DICT, or none.
// `bad` is set where the reader would misread it: a real number, a negative offset or a
// damaged operand.
std::optional<std::uint64_t> DictOperand(Span dict, std::uint32_t op, int index, bool& bad) {
  // A DICT puts operands before their operator, so they are collected here until one arrives.
  // Those past the 48th are dropped.
  bool real[48] = {};
  std::int64_t operands[48];
  int count = 0;
  for (std::size_t at = 0; at < dict.size;) {
    const std::uint32_t b0 = dict.data[at];
    if (b0 < 28) {
      std::uint32_t key = b0;
      ++at;
      if (b0 == 12) {
        // The comma sets `bad` first and then returns none, so the caller can tell damage from an
        // absent operator.
        if (at >= dict.size) return bad = true, std::nullopt;
        key = 0x100 | dict.data[at++];
      }
      if (key == op) {
        if (index >= count) return std::nullopt;
        if (real[index] || operands[index] < 0) {
          bad = true;
          return std::nullopt;
        }
        return static_cast<std::uint64_t>(operands[index]);
      }
      // Operands belong to one operator only; the next starts with none.
      count = 0;
      continue;
    }
    std::int64_t value = 0;
    bool isReal = false;
    if (b0 == 30) {
      isReal = true;  // a real: skipped to its end nibble
      ++at;
      while (at < dict.size && (dict.data[at] & 0x0f) != 0x0f && (dict.data[at] >> 4) != 0x0f) ++at;
      // Steps over the byte holding the end nibble. In a real cut short this passes the end of the
      // dictionary, and the loop stops.
      ++at;
    } else if (b0 == 28) {
      if (!dict.Has(at + 1, 2)) return bad = true, std::nullopt;
      value = static_cast<std::int16_t>(dict.data[at + 1] << 8 | dict.data[at + 2]);
      at += 3;
    } else if (b0 == 29) {
      if (!dict.Has(at + 1, 4)) return bad = true, std::nullopt;
      value = static_cast<std::int32_t>(*dict.U32(at + 1));
      at += 5;
    } else if (b0 >= 32 && b0 <= 246) {
      // One byte covers -107 to 107: byte 139 is 0.
      value = std::int64_t(b0) - 139;
      at += 1;
    } else if (b0 >= 247 && b0 <= 254) {
      if (!dict.Has(at + 1, 1)) return bad = true, std::nullopt;
      // Two bytes carry on from there: 247 then 0 is 108, 250 then 255 is 1131, and 251 then 0 is
      // -108.
      value = b0 <= 250 ? (std::int64_t(b0) - 247) * 256 + dict.data[at + 1] + 108
                        : -(std::int64_t(b0) - 251) * 256 - dict.data[at + 1] - 108;
      at += 2;
    } else {
      bad = true;  // 255 is no operand
      return std::nullopt;
    }
    if (count < 48) real[count] = isReal, operands[count++] = value;
  }
  return std::nullopt;
}

// The private dictionary `dict` names and its subroutines lie inside the table.
bool PrivateFits(Span cff, Span dict, bool& bad) {
  // Operator 18 holds the private dictionary's size and then its offset in the CFF table.
  const auto size = DictOperand(dict, 18, 0, bad), at = DictOperand(dict, 18, 1, bad);
  if (!size || !at || !*size || !*at) return !bad;  // the reader takes no private dictionary
  if (!cff.Has(*at, *size)) return false;
  const auto subrs = DictOperand(cff.Sub(*at, *size), 19, 0, bad);
  // The subroutines' offset counts from the start of the private dictionary, hence the sum.
  return !bad && (!subrs || !*subrs || IndexEnd(cff, *at + *subrs));
}

// Every structure the reader follows when it opens the CFF table and finds a glyph's
// outline: its indexes, the top dictionary's offsets, the private dictionaries, and the
// font dictionary each glyph selects. Sets `glyphs` to the outlines it holds.
std::string CffProblem(Span cff, std::uint32_t& glyphs) {
  const auto headerSize = cff.U8(2);
  if (!headerSize) return "the CFF table is too short";
  // The four indexes lie back to back, so each starts where the last one ended, and one failure
  // leaves all later ones empty.
  const auto names = IndexEnd(cff, *headerSize);
  const auto topDicts = names ? IndexEnd(cff, *names) : std::nullopt;
  const auto strings = topDicts ? IndexEnd(cff, *topDicts) : std::nullopt;
  const auto globalSubrs = strings ? IndexEnd(cff, *strings) : std::nullopt;
  // At least one top dictionary is required, since object 0 is taken next.
  if (!globalSubrs || *cff.U16(*names) == 0) return "the CFF table's indexes run past its end";
  const Span top = IndexAt(cff, *names, 0);
  bool bad = false;
  const auto charStrings = DictOperand(top, 17, 0, bad);
  if (bad || !charStrings || !IndexEnd(cff, *charStrings)) return "the CFF table's glyph outlines lie outside it";
  // Lowers the count from "maxp" when there are fewer outlines. The font selection below is
  // checked against this lower count.
  glyphs = std::min(glyphs, *cff.U16(*charStrings));
  if (!PrivateFits(cff, top, bad)) return "the CFF table's private dictionary lies outside it";
  const auto fdArray = DictOperand(top, 0x100 | 36, 0, bad), fdSelect = DictOperand(top, 0x100 | 37, 0, bad);
  if (bad) return "the CFF table's font dictionaries are damaged";
  // Without an array of font dictionaries, the private dictionary checked above is the only one.
  if (!fdArray || !*fdArray) return "";
  if (!fdSelect || !*fdSelect || !IndexEnd(cff, *fdArray)) return "the CFF table's font dictionaries lie outside it";
  const std::uint32_t dicts = *cff.U16(*fdArray);
  for (std::uint32_t d = 0; d < dicts; ++d) {
    if (!PrivateFits(cff, IndexAt(cff, *fdArray, d), bad))
      return "a CFF font dictionary's private dictionary lies outside the table";
  }
  // The font dictionary of every glyph must exist.
  const auto format = cff.U8(*fdSelect);
  if (format == 0u) {
    // Format 0 is one byte per glyph, straight after the format byte.
    if (!cff.Has(*fdSelect + 1, glyphs)) return "the CFF table's font selection runs past its end";
    for (std::uint32_t g = 0; g < glyphs; ++g)
      if (cff.data[*fdSelect + 1 + g] >= dicts) return "the CFF table selects a font dictionary it lacks";
  } else if (format == 3u) {
    const auto ranges = cff.U16(*fdSelect + 1);
    // A range is 3 bytes, its first glyph and a dictionary; the 2 bytes more are the closing glyph
    // number.
    if (!ranges || !cff.Has(*fdSelect + 3, std::uint64_t(*ranges) * 3 + 2))
      return "the CFF table's font selection runs past its end";
    // Ranges from glyph 0 up past the last glyph, in order, so each glyph finds its own.
    std::uint32_t previous = 0;
    // Runs one step past the ranges to read the closing number, which has no dictionary byte. For
    // 100 glyphs, starts of 0 and 40 closed by 100 pass; closed by 99 they fail.
    for (std::uint32_t r = 0; r <= *ranges; ++r) {
      const std::uint32_t first = *cff.U16(*fdSelect + 3 + 3 * r);
      if ((r == 0 && first != 0) || (r > 0 && first <= previous))
        return "the CFF table's font selection is out of order";
      if (r == *ranges && first < glyphs) return "the CFF table's font selection leaves glyphs out";
      if (r < *ranges && cff.data[*fdSelect + 5 + 3 * r] >= dicts)
        return "the CFF table selects a font dictionary it lacks";
      previous = first;
    }
  } else {
    return "the CFF table's font selection is of a format that is not read";
  }
  return "";
}

}  // namespace

// `tables` is written only once every check that can refuse the font has passed, so a refusal
// leaves it as it was.
std::string CheckFontTables(const unsigned char* data, std::size_t size, FontTables& tables) {
  const Span file{data, size};
  const auto tag = file.U32(0);
  if (!tag) return "too short to be a font";
  if (*tag == 0x74746366) return "a font collection, which is not read";  // "ttcf"
  if (*tag == 0x00010000 || *tag == 0x74727565)
    return "TrueType outlines, which are not read (the game reads OpenType fonts with CFF outlines)";
  if (*tag != 0x4f54544f) return "not an OpenType font";  // "OTTO"
  const std::uint32_t count = file.U16(4).value_or(0);
  if (count == 0 || !file.Has(12, std::uint64_t(count) * 16))
    return "the table directory runs past the end of the file";
  TableRecord cmap, head, hhea, hmtx, maxp, cff, kern, gpos;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t at = 12 + 16 * std::uint64_t(i);
    const std::uint32_t offset = *file.U32(at + 8), length = *file.U32(at + 12);
    char name[5] = {};
    std::memcpy(name, data + at, 4);
    // Applies to every table in the directory, even those not read, so each recorded offset and
    // length can be used as it stands.
    if (!file.Has(offset, length)) return std::string("the \"") + name + "\" table lies past the end of the file";
    TableRecord* record = nullptr;
    const std::string n = name;
    if (n == "cmap") record = &cmap;
    if (n == "head") record = &head;
    if (n == "hhea") record = &hhea;
    if (n == "hmtx") record = &hmtx;
    if (n == "maxp") record = &maxp;
    if (n == "CFF ") record = &cff;
    if (n == "kern") record = &kern;
    if (n == "GPOS") record = &gpos;
    // The reader takes the first table of a name.
    if (record && !record->present) *record = {offset, length, true};
  }
  // These six are required. "kern" and "GPOS" are left out, as a font may lack them.
  for (const auto& [record, name] :
       {std::pair{&cmap, "cmap"}, {&head, "head"}, {&hhea, "hhea"}, {&hmtx, "hmtx"}, {&maxp, "maxp"}, {&cff, "CFF "}}) {
    if (!record->present) return std::string("no \"") + name + "\" table";
  }
  auto span = [&](const TableRecord& t) { return file.Sub(t.offset, t.length); };
  if (!span(head).Has(0, 54)) return "the \"head\" table is too short";
  const auto glyphs = span(maxp).U16(4);
  if (!glyphs || *glyphs == 0) return "the \"maxp\" table is too short or counts no glyphs";
  const auto longMetrics = span(hhea).U16(34);
  if (!longMetrics || *longMetrics == 0 || *longMetrics > *glyphs) return "the \"hhea\" table's metric count is wrong";
  // The first glyphs have a 4-byte metric, the rest only a 2-byte bearing. With 100 glyphs and 98
  // long metrics that is 392 + 4 = 396 bytes.
  if (!span(hmtx).Has(0, 4 * std::uint64_t(*longMetrics) + 2 * std::uint64_t(*glyphs - *longMetrics)))
    return "the \"hmtx\" table is shorter than its glyphs";
  if (std::string problem = CmapProblem(span(cmap)); !problem.empty()) return problem;
  std::uint32_t outlines = *glyphs;
  if (std::string problem = CffProblem(span(cff), outlines); !problem.empty()) return problem;
  tables.numGlyphs = static_cast<int>(outlines);
  tables.cffBegin = cff.offset;
  tables.cffEnd = cff.offset + cff.length;
  // A missing or damaged kerning table only clears its flag; the font is still accepted.
  tables.kernUsable = kern.present && KernUsable(span(kern));
  tables.gposUsable = gpos.present && GposUsable(span(gpos));
  return "";
}

}  // namespace tov
