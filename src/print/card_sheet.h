// The printable deck: the 18 cards, each with its girl's and its boy's portrait and number,
// nine to a page in a 3 x 3 grid with cut marks in the margins, as a PDF for A4 or Letter
// paper. The grid fits both papers, so a sheet printed at actual size gives the same cards.
#pragma once

#include <filesystem>
#include <string>

#include "src/print/portrait_art.h"

namespace tov::cards {

enum class Paper { A4, Letter };

// "a4" or "letter" (any case). Throws std::invalid_argument naming the text.
Paper ParsePaper(const std::string& text);

struct CardSheetLayout {
  static constexpr double cPointsPerMm = 72.0 / 25.4;
  static constexpr double cCardWidthMm = 60.0;
  static constexpr double cCardHeightMm = 84.0;
  static constexpr int cColumns = 3;
  static constexpr int cRows = 3;
  static constexpr int cCardsPerPage = cColumns * cRows;
  static constexpr int cCardCount = 18;
  static constexpr int cPageCount = cCardCount / cCardsPerPage;
  // Cut marks run along the grid's lines, this far out from the grid and this long.
  static constexpr double cMarkGapMm = 2.0;
  static constexpr double cMarkLengthMm = 5.0;

  struct Box {
    double x = 0.0;  // points, origin at the page's top left, y down
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
  };
  struct Place {
    int page = 0;  // from 0
    Box box;
  };

  explicit CardSheetLayout(Paper paper);

  Paper paper;
  double pageWidth = 0.0;  // points
  double pageHeight = 0.0;
  Box grid;  // the nine cards of a page, centred on it

  // Where the card at deck position `index` (0 to 17) is printed. Throws std::out_of_range.
  Place PlaceOf(int index) const;
};

// The deck's card at position `index` (0 to 17): girl index + 1 and her partner boy,
// the pairs CardPile deals from.
struct PrintedCard {
  int girlNum = 0;
  int boyNum = 0;
};
PrintedCard CardAt(int index);

// Writes the sheet to `file`. Throws std::runtime_error naming the file and cairo's reason.
void WriteCardSheetPdf(const std::filesystem::path& file, Paper paper, const PortraitArt& art);

}  // namespace tov::cards
