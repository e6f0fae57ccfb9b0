/*
 * Turns a gender and card number into the sprite names that make up the picture, back to front.
 * The card's table row gives a variant number for each part, that number goes into the sprite's
 * name, and a sort by layer order then replaces the table's order. Nothing is kept between calls.
 */
#include "src/print/portrait_parts.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "src/game/card_tables.h"

namespace tov::cards {

namespace {

using Row = CardTables::Row;
constexpr const auto& cGirlCards = CardTables::cGirl;
constexpr const auto& cBoyCards = CardTables::cBoy;
// Part names in table order.
constexpr std::array<const char*, 5> cGirlParts{"eye", "hair", "mouth", "nose", "charm"};
constexpr std::array<const char*, 5> cBoyParts{"eye", "eyebrow", "ear", "nose", "charm"};

struct Layer {
  std::string name;
  int order;
};

}  // namespace

std::vector<std::string> PortraitSprites(Gender gender, int card, bool blink, bool mark) {
  if (card < 1 || card > 18) throw std::out_of_range("card " + std::to_string(card) + " is not between 1 and 18");
  const bool girl = gender == Gender::Girl;
  // Cards count from 1 and rows from 0. Column i of the row belongs to parts[i], so the part lists
  // must keep the table's column order.
  const Row& row = (girl ? cGirlCards : cBoyCards)[static_cast<std::size_t>(card - 1)];
  const auto& parts = girl ? cGirlParts : cBoyParts;
  const std::string prefix = girl ? "girl_" : "boy_";
  // The sorting orders of assets/art/README.md.
  const std::map<std::string, int> order{{"face", 0},    {"ear", 1},  {"nose", 2},  {"mouth", 3}, {"eye", 4},
                                         {"eyebrow", 5}, {"hair", 6}, {"charm", 7}, {"mark", 8},  {"blink", 4}};
  std::vector<Layer> layers{{prefix + "face", order.at("face")}};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string part = parts[i];
    if (part == "eye" && blink) {
      // Each eye variant has its own closed eyes (glasses stay on).
      layers.push_back({prefix + "blink_" + std::to_string(row[i]), order.at("blink")});
    } else {
      // A 3 in a girl's hair column gives "girl_hair_3" at order 6.
      layers.push_back({prefix + part + "_" + std::to_string(row[i]), order.at(part)});
    }
  }
  if (mark && girl) layers.push_back({"girl_mark", order.at("mark")});
  // For a girl, face, eye, hair, mouth, nose, charm becomes face, nose, mouth, eye, hair, charm.
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
  std::vector<std::string> names;
  for (const Layer& l : layers) names.push_back(l.name);
  return names;
}

}  // namespace tov::cards
