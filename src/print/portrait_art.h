// The card people as vector pictures: each card's girl and boy drawn from the portrait
// parts' SVG sources, the same parts in the same order as the game's portrait templates,
// so print stays sharp at any size. Shared by the printable card sheet and the home-screen
// icons.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "src/print/portrait_parts.h"

namespace tov::cards {

// The pastel behind a gender's portraits, 0xRRGGBB.
std::uint32_t Pastel(Gender gender);
void SetSourceColour(cairo_t* cr, std::uint32_t rgb);

class PortraitArt {
 public:
  // Reads every part of every card from DIR/<sprite>.svg (assets/art/portraits). Throws
  // std::runtime_error naming the file and what is wrong with it.
  static PortraitArt Load(const std::filesystem::path& portraitsDir);

  // Draws card `card`'s person (1 to 18) with the parts' square canvas filling the square at
  // (x, y) of side `side` in `cr`'s units; the art has no background of its own. Throws
  // std::out_of_range for another card, std::runtime_error naming a part that fails.
  void Draw(cairo_t* cr, Gender gender, int card, double x, double y, double side) const;

 private:
  struct Part;
  std::map<std::string, std::shared_ptr<Part>> parts_;
};

}  // namespace tov::cards
