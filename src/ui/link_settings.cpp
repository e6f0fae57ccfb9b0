/*
 * Turns the settings JSON into a LinkSettings whose three values have all been checked, or throws
 * LinkSettingsError. Load reads the file and passes its text to FromJsonText, which checks the
 * nesting, parses, pulls out the strings and then validates them. A read failure is rethrown as
 * the same error type, so a caller needs a single catch for it and for bad contents.
 */
#include "src/ui/link_settings.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/io/checked_file.h"
#include "engine/io/json_nesting.h"

namespace tov {
namespace {

bool IsHttpsOrigin(const std::string& origin) {
  const std::string scheme = "https://";
  if (origin.compare(0, scheme.size(), scheme) != 0 || origin.size() == scheme.size()) return false;
  bool inPort = false;
  for (std::size_t i = scheme.size(); i < origin.size(); ++i) {
    auto c = static_cast<unsigned char>(origin[i]);
    // A colon opens the port just once and with text on both sides; a second one falls to the
    // digit test and is refused.
    if (c == ':' && !inPort && i > scheme.size() && i + 1 < origin.size()) {
      inPort = true;
    } else if (inPort ? !std::isdigit(c) : !(std::isalnum(c) || c == '.' || c == '-')) {
      return false;
    }
  }
  return true;
}

bool IsDocumentId(const std::string& id) {
  if (id.empty()) return false;
  for (char ch : id) {
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    auto c = static_cast<unsigned char>(ch);
    if (!(std::isalnum(c) || c == '-' || c == '_')) return false;
  }
  return true;
}

std::string ReadSetting(const nlohmann::json& root, const char* key, const std::string& file) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_string()) throw LinkSettingsError(file + ": \"" + key + "\" must be a string");
  return it->get<std::string>();
}

}  // namespace

LinkSettings LinkSettings::FromJsonText(const std::string& text, const std::string& file) {
  // Must come before the parse, so that over-nested text never reaches the parser.
  if (LineOfTooDeepNesting(text)) throw LinkSettingsError(file + ": nested too deep to be the settings");
  // The false switches parse exceptions off; a syntax error then comes back as a discarded value.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw LinkSettingsError(file + ": not a JSON object");
  LinkSettings s{ReadSetting(root, "shopSiteOrigin", file), ReadSetting(root, "cardSheetOrigin", file),
                 ReadSetting(root, "cardSheetDocumentId", file)};
  for (const auto& [key, value] :
       {std::pair{"shopSiteOrigin", &s.shopSiteOrigin}, {"cardSheetOrigin", &s.cardSheetOrigin}}) {
    if (!value->empty() && !IsHttpsOrigin(*value))
      throw LinkSettingsError(
          file + ": \"" + key +
          "\" must be empty (the game's own pages) or an https origin such as https://example.com (got \"" + *value +
          "\")");
  }
  // Unlike the origins, the identifier may not be empty, even when cardSheetOrigin is.
  if (!IsDocumentId(s.cardSheetDocumentId))
    throw LinkSettingsError(file + ": \"cardSheetDocumentId\" may hold only letters, digits, '-' and '_'");
  return s;
}

LinkSettings LinkSettings::Load(const std::filesystem::path& file) {
  std::string text;
  try {
    text = ReadCheckedFile(file, FileKind::LinkSettings);
  } catch (const FileReadError& e) {
    throw LinkSettingsError(e.what());
  }
  return FromJsonText(text, file.string());
}

}  // namespace tov
