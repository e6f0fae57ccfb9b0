/*
 * Maps a language tag or a POSIX locale name to a SystemLanguage by its leading letters alone, so
 * region, script and encoding play no part. The code is first cut and lowercased, then looked up
 * in a fixed table by a linear scan; whatever the table lacks comes back as Unknown.
 */
#include "engine/platform/system_language.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace tov {

SystemLanguage SystemLanguageFromCode(std::string_view code) {
  // The size must match the number of rows: more rows do not compile, while fewer would leave
  // pairs with an empty key, which an empty code would then match. Several codes may share a
  // language, as no, nb and nn do for Norwegian, and iw, the older code for Hebrew, beside he.
  static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 43> cCodes{{
      {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
      {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
      {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
      {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
      {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
      {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
      {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
      {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
      {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
      {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
      {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
      {"vi", SystemLanguage::Vietnamese},
  }};
  // The primary subtag: letters up to the first '-', '_', '.' or '@'.
  std::string primary;
  // "pt_BR.UTF-8" stops at the underscore and leaves "pt"; a code that starts with a non-letter
  // leaves nothing, which matches no row.
  for (char c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    // The keys are lowercase and compared exactly, so "EN-us" has to become "en" first.
    primary.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (const auto& [key, language] : cCodes) {
    // The whole subtag must match, not a prefix: "eng" does not find "en", and the locale "C"
    // becomes "c" and ends as Unknown.
    if (key == primary) return language;
  }
  return SystemLanguage::Unknown;
}

}  // namespace tov
