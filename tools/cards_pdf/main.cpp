// tovenra_cards: the printable deck and the home-screen icons, drawn from the portraits'
// SVG sources (DIR is assets/art/portraits).
//
//   tovenra_cards pdf --art DIR --paper a4|letter --out CARDS.pdf
//     The 18 cards, nine to a page, with cut marks.
//   tovenra_cards icon --art DIR --size N --out ICON.png
//     An N x N icon (16 to 1024).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "src/print/card_sheet.h"
#include "tools/cards_pdf/app_icon.h"

namespace {

int Usage() {
  std::cerr << "usage: tovenra_cards pdf --art DIR --paper a4|letter --out CARDS.pdf\n"
               "       tovenra_cards icon --art DIR --size N --out ICON.png\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || (args[0] != "pdf" && args[0] != "icon")) return Usage();
  std::string artDir, out, paper = "a4", size;
  for (std::size_t i = 1; i < args.size(); i += 2) {  // a flag and its value
    if (i + 1 >= args.size()) return Usage();
    const std::string& value = args[i + 1];
    if (args[i] == "--art") {
      artDir = value;
    } else if (args[i] == "--out") {
      out = value;
    } else if (args[i] == "--paper" && args[0] == "pdf") {
      paper = value;
    } else if (args[i] == "--size" && args[0] == "icon") {
      size = value;
    } else {
      return Usage();
    }
  }
  if (artDir.empty() || out.empty() || (args[0] == "icon" && size.empty())) return Usage();
  try {
    const tov::cards::PortraitArt art = tov::cards::PortraitArt::Load(artDir);
    if (args[0] == "pdf") {
      tov::cards::WriteCardSheetPdf(out, tov::cards::ParsePaper(paper), art);
    } else {
      std::size_t used = 0;
      int side = 0;
      try {
        side = std::stoi(size, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used == 0 || used != size.size())
        throw std::invalid_argument("--size needs a whole number, not \"" + size + "\"");
      tov::cards::WriteAppIcon(out, side, art);
    }
  } catch (const std::exception& e) {
    std::cerr << "tovenra_cards: " << e.what() << "\n";
    return 1;
  }
  std::cout << "cards: wrote " << out << "\n";
  return 0;
}
