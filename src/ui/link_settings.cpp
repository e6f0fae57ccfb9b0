#include "src/ui/link_settings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tov {
namespace {

bool IsHttpsOrigin(const std::string& origin) {
  const std::string scheme = "https://";
  if (origin.compare(0, scheme.size(), scheme) != 0 || origin.size() == scheme.size()) return false;
  bool inPort = false;
  for (std::size_t i = scheme.size(); i < origin.size(); ++i) {
    auto c = static_cast<unsigned char>(origin[i]);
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
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw LinkSettingsError(file + ": not a JSON object");
  LinkSettings s{ReadSetting(root, "shopSiteOrigin", file), ReadSetting(root, "cardSheetOrigin", file),
                 ReadSetting(root, "cardSheetDocumentId", file)};
  for (const auto& [key, value] :
       {std::pair{"shopSiteOrigin", &s.shopSiteOrigin}, {"cardSheetOrigin", &s.cardSheetOrigin}}) {
    if (!value->empty() && !IsHttpsOrigin(*value))
      throw LinkSettingsError(file + ": \"" + key + "\" must be empty (the game's own pages) or an https origin such as https://example.com (got \"" +
                              *value + "\")");
  }
  if (!IsDocumentId(s.cardSheetDocumentId))
    throw LinkSettingsError(file + ": \"cardSheetDocumentId\" may hold only letters, digits, '-' and '_'");
  return s;
}

LinkSettings LinkSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LinkSettingsError(file.string() + ": cannot be opened (missing or unreadable)");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return FromJsonText(buffer.str(), file.string());
}

}  // namespace tov
