#include "engine/platform/local_site.h"

#include <cctype>
#include <exception>
#include <system_error>

#include "engine/log/log.h"

namespace tov {

void LocalSite::SetMaker(std::string relative, std::filesystem::path madeAt, Maker maker) {
  makers_.push_back({std::move(relative), std::move(madeAt), std::move(maker)});
}

std::string LocalSite::Address(const std::string& relative) const {
  std::error_code error;
  // Link paths are the game's own constants; a path that climbs out is a mistake.
  if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos) {
    Log::Error("link not opened: \"" + relative + "\" is not a path within the game's pages");
    return {};
  }
  if (!root_.empty()) {
    const std::filesystem::path installed = root_ / relative;
    // The error_code overload reports an unreadable path as false instead of throwing, so the
    // search moves on to the makers.
    if (std::filesystem::is_regular_file(installed, error)) return FileUrl(installed);
  }
  for (const Made& made : makers_) {
    if (made.relative != relative) continue;
    // A file left by an earlier call is reused, so the maker runs only while the file is absent.
    if (std::filesystem::is_regular_file(made.madeAt, error)) return FileUrl(made.madeAt);
    try {
      std::filesystem::create_directories(made.madeAt.parent_path());
      made.maker(made.madeAt);
      Log::Info("links: made " + made.madeAt.string());
      return FileUrl(made.madeAt);
    } catch (const std::exception& e) {
      Log::Error("link not opened: " + relative + " could not be made at " + made.madeAt.string() + ": " + e.what());
      // Ends the search: a second maker registered for the same path is not tried after the first
      // one throws.
      return {};
    }
  }
  Log::Error("link not opened: the game's copy of " + relative + " is missing (looked in " +
             (root_.empty() ? std::string("no folder") : root_.string()) + ")");
  return {};
}

std::string LocalSite::FileUrl(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  // Without a resolvable working directory the path is encoded as it was given.
  if (error) absolute = file;
  static constexpr char cHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char ch : absolute.generic_string()) {
    // Where char is signed, bytes above 127 are negative; unconverted they would be invalid for
    // isalnum and index cHex out of bounds.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += ch;
    } else {
      url += '%';
      // High four bits first, then the low four: a space, 0x20, becomes %20, and a two-byte UTF-8
      // character becomes two such triples.
      url += cHex[c >> 4];
      url += cHex[c & 15];
    }
  }
  return url;
}

}  // namespace tov
