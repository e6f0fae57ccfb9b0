// Where the outbound links lead: read from assets/settings.json, which a person deploying
// the game edits. An empty origin leaves its links on the game's own copies of the pages;
// any other must be https with a bare host (and optional port); the
// document identifier may hold only letters, digits, '-' and '_', since it is put into an
// address as it stands.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace tov {

class LinkSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LinkSettings {
  std::string shopSiteOrigin;   // empty: the game's own rules and privacy pages
  std::string cardSheetOrigin;  // empty: the game's own card sheet
  std::string cardSheetDocumentId;

  // Throws LinkSettingsError naming the file and the setting.
  static LinkSettings Load(const std::filesystem::path& file);
  static LinkSettings FromJsonText(const std::string& text, const std::string& file);
};

}  // namespace tov
