// Contact sheet: every card's portrait composed from the packed atlas on one grid image, for
// reviewing the art (are all 18 of a gender distinct at a glance, do the parts line up). It
// reads the atlas back through its JSON, so it also checks the pivots the packer wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "src/print/portrait_parts.h"
#include "tools/atlas/atlas_packer.h"

namespace tov::atlas {

using cards::Gender;
using cards::PortraitSprites;

// The sprites of an atlas JSON, by name. Throws std::runtime_error on a malformed entry.
std::map<std::string, PackedSprite> ReadSprites(const nlohmann::json& atlasJson);

// Draws `sprite` of `atlas` over `target` with the sprite's pivot at (x, y), in target pixels
// with y down. The colour blend assumes an opaque target, as a contact sheet cell is.
void DrawSprite(Image& target, const Image& atlas, const PackedSprite& sprite, int x, int y);

struct SheetOptions {
  int canvasSize = 600;  // the parts' shared canvas
  int shrink = 2;        // cells are canvasSize / shrink wide
  int columns = 6;
  bool distort = false;  // a swirl and blur like the game's, to judge readability through it
};

// Girls 1-18, boys 1-18, then a row with a girl blinking, a girl with her marker and a boy
// blinking; each cell on a pastel background with its label. Throws std::runtime_error
// naming a sprite the atlas lacks.
Image ContactSheet(const Image& atlas, const std::map<std::string, PackedSprite>& sprites, const SheetOptions& options);

}  // namespace tov::atlas
