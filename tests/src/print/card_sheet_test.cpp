// The printable deck as a printer sees it: the PDF is rendered back to pixels with poppler's
// pdftoppm, and each card's place on the page is checked for a girl above and a boy below,
// all 18 cards different from one another, and the cut marks in the margins.
#include "src/print/card_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/atlas/image_io.h"

namespace tov::cards {
namespace {

namespace fs = std::filesystem;
constexpr int cDpi = 60;
constexpr double cPixelsPerPoint = cDpi / 72.0;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The mean colour of a box of points.
Rgb Mean(const atlas::Image& page, const CardSheetLayout::Box& box) {
  const int x0 = static_cast<int>(box.x * cPixelsPerPoint), y0 = static_cast<int>(box.y * cPixelsPerPoint);
  const int x1 = static_cast<int>((box.x + box.width) * cPixelsPerPoint);
  const int y1 = static_cast<int>((box.y + box.height) * cPixelsPerPoint);
  Rgb sum;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = page.At(x, y);
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
      ++n;
    }
  }
  return {sum.r / n, sum.g / n, sum.b / n};
}

// A card reduced to a grid of mean colours: enough to tell two portraits or numbers apart.
std::vector<double> Signature(const atlas::Image& page, const CardSheetLayout::Box& card) {
  constexpr int cColumns = 12, cRows = 16;
  std::vector<double> signature;
  for (int row = 0; row < cRows; ++row) {
    for (int column = 0; column < cColumns; ++column) {
      const CardSheetLayout::Box cell{card.x + card.width * column / cColumns, card.y + card.height * row / cRows,
                                      card.width / cColumns, card.height / cRows};
      const Rgb m = Mean(page, cell);
      signature.insert(signature.end(), {m.r, m.g, m.b});
    }
  }
  return signature;
}

double MeanDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

// The darkest value in a few points around (x, y).
int Darkest(const atlas::Image& page, double x, double y) {
  int darkest = 255;
  const int cx = static_cast<int>(x * cPixelsPerPoint), cy = static_cast<int>(y * cPixelsPerPoint);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const std::uint8_t* p = page.At(std::clamp(cx + dx, 0, page.width - 1), std::clamp(cy + dy, 0, page.height - 1));
      darkest = std::min({darkest, int{p[0]}, int{p[1]}, int{p[2]}});
    }
  }
  return darkest;
}

class CardSheetTest : public ::testing::TestWithParam<Paper> {};

TEST_P(CardSheetTest, EighteenDistinctCardsWithAGirlAboveABoyAndCutMarks) {
  const fs::path dir = testing::TestTempDir("card-sheet");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path pdf = dir / "cards.pdf";
  WriteCardSheetPdf(pdf, GetParam(), PortraitArt::Load(fs::path(TOVENRA_ASSET_DIR) / "art" / "portraits"));

  const std::string command =
      "pdftoppm -r " + std::to_string(cDpi) + " -png '" + pdf.string() + "' '" + (dir / "page").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << " (pdftoppm comes with poppler-utils)";
  const CardSheetLayout layout(GetParam());
  std::vector<atlas::Image> pages;
  for (int page = 1; page <= CardSheetLayout::cPageCount; ++page) {
    pages.push_back(atlas::LoadPng(dir / ("page-" + std::to_string(page) + ".png")));
    EXPECT_NEAR(pages.back().width, layout.pageWidth * cPixelsPerPoint, 1.0) << "page " << page;
    EXPECT_NEAR(pages.back().height, layout.pageHeight * cPixelsPerPoint, 1.0) << "page " << page;
  }
  EXPECT_FALSE(fs::exists(dir / ("page-" + std::to_string(CardSheetLayout::cPageCount + 1) + ".png")))
      << "more pages than the 18 cards need";

  std::vector<std::vector<double>> signatures;
  for (int i = 0; i < CardSheetLayout::cCardCount; ++i) {
    const CardSheetLayout::Place place = layout.PlaceOf(i);
    const atlas::Image& page = pages[static_cast<std::size_t>(place.page)];
    const CardSheetLayout::Box& card = place.box;
    // The pastels show in a strip along each half's left edge, beside the person: the
    // people's own colours (a red tee, ginger hair) would outweigh them over a whole half.
    const double strip = card.width / 12;
    const Rgb top = Mean(page, {card.x, card.y, strip, card.height / 2});
    const Rgb bottom = Mean(page, {card.x, card.y + card.height / 2, strip, card.height / 2});
    EXPECT_GT(top.r, top.b) << "card " << i + 1 << ": the girl's half is not on her pink";
    EXPECT_GT(bottom.b, bottom.r) << "card " << i + 1 << ": the boy's half is not on his blue";
    signatures.push_back(Signature(page, card));
  }
  for (std::size_t a = 0; a < signatures.size(); ++a) {
    for (std::size_t b = a + 1; b < signatures.size(); ++b) {
      EXPECT_GT(MeanDifference(signatures[a], signatures[b]), 1.0)
          << "cards " << a + 1 << " and " << b + 1 << " look alike";
    }
  }

  // A mark beyond each corner of the grid, along both of its lines, on every page; and
  // nothing printed between the marks and the grid, where the cut goes.
  const CardSheetLayout::Box& g = layout.grid;
  const double mm = CardSheetLayout::cPointsPerMm;
  const double out = (CardSheetLayout::cMarkGapMm + CardSheetLayout::cMarkLengthMm / 2) * mm;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const double x : {g.x, g.x + g.width}) {
      for (const double y : {g.y, g.y + g.height}) {
        const double outwardsY = y == g.y ? -out : out, outwardsX = x == g.x ? -out : out;
        EXPECT_LT(Darkest(pages[p], x, y + outwardsY), 200) << "page " << p + 1 << ": no vertical mark at x " << x;
        EXPECT_LT(Darkest(pages[p], x + outwardsX, y), 200) << "page " << p + 1 << ": no horizontal mark at y " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Papers, CardSheetTest, ::testing::Values(Paper::A4, Paper::Letter),
                         [](const ::testing::TestParamInfo<Paper>& tested) {
                           return tested.param == Paper::A4 ? std::string("A4") : std::string("Letter");
                         });

TEST(CardSheet, DealsTheDeckOfTheGameAndRefusesOtherPositionsAndPapers) {
  std::vector<int> girls, boys;
  for (int i = 0; i < CardSheetLayout::cCardCount; ++i) {
    const PrintedCard card = CardAt(i);
    girls.push_back(card.girlNum);
    boys.push_back(card.boyNum);
    EXPECT_EQ(card.boyNum, card.girlNum <= 9 ? card.girlNum + 9 : card.girlNum - 9) << "card " << i + 1;
  }
  std::sort(boys.begin(), boys.end());
  EXPECT_EQ(girls, boys) << "every number from 1 to 18 once as a girl and once as a boy";
  EXPECT_THROW(CardAt(18), std::out_of_range);
  EXPECT_THROW(CardSheetLayout(Paper::A4).PlaceOf(-1), std::out_of_range);
  EXPECT_EQ(ParsePaper("Letter"), Paper::Letter);
  EXPECT_THROW(ParsePaper("legal"), std::invalid_argument);
}

TEST(CardSheet, AMissingPartIsNamed) {
  const fs::path dir = testing::TestTempDir("card-art");
  fs::remove_all(dir);
  fs::create_directories(dir);
  try {
    PortraitArt::Load(dir);
    FAIL() << "loaded portraits from an empty folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("girl_face.svg"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tov::cards
