// assets/settings.json (where the outbound links lead): parsed or refused with a
// LinkSettingsError; what is accepted may go into an address as it stands (an empty
// origin leaves its links on the game's own pages).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "src/ui/link_settings.h"

namespace {

bool SafeInAddress(const std::string& text) {
  for (char c : text)
    if (c == '/' || c == '?' || c == '#' || c == '@' || c == '%' || c == '\\' || static_cast<unsigned char>(c) <= ' ')
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const tov::LinkSettings s =
        tov::LinkSettings::FromJsonText(std::string(reinterpret_cast<const char*>(data), size), "settings.json");
    for (const std::string* origin : {&s.shopSiteOrigin, &s.cardSheetOrigin}) {
      if (origin->empty()) continue;
      if (origin->rfind("https://", 0) != 0 || !SafeInAddress(origin->substr(8))) std::abort();
    }
    if (s.cardSheetDocumentId.empty() || !SafeInAddress(s.cardSheetDocumentId)) std::abort();
  } catch (const tov::LinkSettingsError&) {
  }
  return 0;
}
