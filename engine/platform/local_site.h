// The game's own copies of the pages its links open, installed as local files (the
// desktop and headless runs; the browser serves them beside the page instead). A file
// that can be made from the game's assets (the printable cards) is made on demand where
// the installed copy is missing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tov {

class LocalSite {
 public:
  // Writes a missing file at the path it is given; throws std::exception on failure.
  using Maker = std::function<void(const std::filesystem::path& file)>;

  // The folder of the installed copies; none set: every page is missing.
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  // `relative` missing under the root is made at `madeAt` (once, when first asked for).
  void SetMaker(std::string relative, std::filesystem::path madeAt, Maker maker);

  // A file:// address of `relative` (a path under the root, '/'-separated), or empty when
  // there is no such file and none can be made; the reason is logged.
  std::string Address(const std::string& relative) const;

  // `file` as a file:// address, with every byte outside the unreserved set and '/'
  // percent-encoded.
  static std::string FileUrl(const std::filesystem::path& file);

 private:
  struct Made {
    std::string relative;
    std::filesystem::path madeAt;
    Maker maker;
  };
  std::filesystem::path root_;
  std::vector<Made> makers_;
};

}  // namespace tov
