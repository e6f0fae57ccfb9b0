// Which portrait parts make each card's person, back to front: the one list the printed
// cards, the home-screen icons and the atlas tool's contact sheet draw from, in the order
// the game's portrait templates layer the same sprites.
#pragma once

#include <string>
#include <vector>

namespace tov::cards {

enum class Gender { Girl, Boy };

// The sprite names of card `card` (1 to 18), back to front, as the portrait templates
// layer them. `blink` puts the closed eyes in place of the eye part; `mark` adds the girl's
// marker. Throws std::out_of_range for a card outside 1 to 18.
std::vector<std::string> PortraitSprites(Gender gender, int card, bool blink = false, bool mark = false);

}  // namespace tov::cards
