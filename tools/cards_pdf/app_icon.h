// The home-screen icon of the browser bundle: a card girl on her pastel, edge to edge. Her
// head lies within the middle half of the canvas, inside the circle that launchers keep of
// a maskable icon, so one image serves both icon purposes.
#pragma once

#include <filesystem>

#include "src/print/portrait_art.h"

namespace tov::cards {

// The card whose girl stands for the game.
inline constexpr int cIconCard = 3;

// Writes a `side` x `side` opaque PNG. Throws std::invalid_argument for a side outside 16 to
// 1024, std::runtime_error naming the file when it cannot be written.
void WriteAppIcon(const std::filesystem::path& file, int side, const PortraitArt& art);

}  // namespace tov::cards
