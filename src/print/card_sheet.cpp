/*
 * Draws the set of paired cards as a PDF in memory and writes it to disk once it is complete. The
 * layout is worked out once from the paper size and centres a grid on the page; a running index
 * then gives both a card's place, through PlaceOf, and its two numbers, through CardAt. The
 * drawing helpers share one cairo context and leave colour, font and line width set on it, so each
 * step sets its own before it draws.
 */
#include "src/print/card_sheet.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/io/atomic_file.h"

namespace tov::cards {
namespace {

using Layout = CardSheetLayout;
constexpr double mm = Layout::cPointsPerMm;
constexpr std::uint32_t cInk = 0x4A3A48;
constexpr std::uint32_t cFaint = 0x8A7A88;

// Only builds the path; the caller fills it. The four quarter arcs run clockwise from the top
// right corner, as y grows downwards and -pi/2 points up, and cairo joins them with the straight
// edges. The new sub-path keeps a line from being drawn to the first arc from an earlier point.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -1.5707963, 0.0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0.0, 1.5707963);
  cairo_arc(cr, x + r, y + h - r, r, 1.5707963, 3.1415927);
  cairo_arc(cr, x + r, y + r, r, 3.1415927, 4.712389);
  cairo_close_path(cr);
}

// Text centred on (cx, baseline).
void CentredText(cairo_t* cr, const std::string& text, double cx, double baseline) {
  cairo_text_extents_t extents;
  // Measured with the font and size now set on the context, so the caller must choose both first.
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, cx - extents.x_advance / 2.0, baseline);
  cairo_show_text(cr, text.c_str());
}

// One half of a card: the person's portrait on the left, the word and number on the right.
void DrawPerson(cairo_t* cr, const Layout::Box& half, Gender gender, int number, const PortraitArt& art) {
  SetSourceColour(cr, Pastel(gender));
  RoundedRect(cr, half.x, half.y, half.width, half.height, 3.0 * mm);
  cairo_fill(cr);
  // The portrait is a square 3 mm shorter than the half, which leaves 1.5 mm above, below and to
  // its left.
  const double side = half.height - 3.0 * mm;
  const double inset = (half.height - side) / 2.0;
  art.Draw(cr, gender, number, half.x + inset, half.y + inset, side);

  // This is the portrait's right edge; the text is centred between it and the right edge of the
  // half.
  const double column = half.x + side + inset;
  const double centre = column + (half.x + half.width - column) / 2.0;
  SetSourceColour(cr, cInk);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 7.0);
  CentredText(cr, gender == Gender::Girl ? "GIRL" : "BOY", centre, half.y + half.height / 2.0 - 7.0 * mm);
  // Numbers from 10 up have two digits and take the smaller size, so they spread less across the
  // column.
  cairo_set_font_size(cr, number >= 10 ? 24.0 : 28.0);
  CentredText(cr, std::to_string(number), centre, half.y + half.height / 2.0 + 4.0 * mm);
}

void DrawCard(cairo_t* cr, const Layout::Box& box, const PrintedCard& card, const PortraitArt& art) {
  const double margin = 2.5 * mm, between = 1.5 * mm;
  // The two margins and the gap, 2.5 + 2.5 + 1.5 = 6.5 mm, come off the height before the halves
  // share the rest.
  const double halfHeight = (box.height - 2.0 * margin - between) / 2.0;
  const Layout::Box top{box.x + margin, box.y + margin, box.width - 2.0 * margin, halfHeight};
  const Layout::Box bottom{top.x, top.y + halfHeight + between, top.width, halfHeight};
  DrawPerson(cr, top, Gender::Girl, card.girlNum, art);
  DrawPerson(cr, bottom, Gender::Boy, card.boyNum, art);
}

void DrawCutMarks(cairo_t* cr, const Layout& layout) {
  SetSourceColour(cr, 0x000000);
  cairo_set_line_width(cr, 0.3);
  const Layout::Box& g = layout.grid;
  const double gap = Layout::cMarkGapMm * mm, length = Layout::cMarkLengthMm * mm;
  // Runs to cColumns inclusive, since n columns have n + 1 edges to cut; the rows below do the
  // same. Each mark starts a gap away from the grid, so its line stays off the cards.
  for (int c = 0; c <= Layout::cColumns; ++c) {
    const double x = g.x + c * Layout::cCardWidthMm * mm;
    cairo_move_to(cr, x, g.y - gap);
    cairo_line_to(cr, x, g.y - gap - length);
    cairo_move_to(cr, x, g.y + g.height + gap);
    cairo_line_to(cr, x, g.y + g.height + gap + length);
  }
  for (int r = 0; r <= Layout::cRows; ++r) {
    const double y = g.y + r * Layout::cCardHeightMm * mm;
    cairo_move_to(cr, g.x - gap, y);
    cairo_line_to(cr, g.x - gap - length, y);
    cairo_move_to(cr, g.x + g.width + gap, y);
    cairo_line_to(cr, g.x + g.width + gap + length, y);
  }
  // One stroke paints all the segments gathered by both loops.
  cairo_stroke(cr);
}

// Between the middle cut marks, above and below the grid.
void DrawPageNotes(cairo_t* cr, const Layout& layout, int page) {
  SetSourceColour(cr, cFaint);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 6.5);
  const double centre = layout.pageWidth / 2.0;
  const double gap = Layout::cMarkGapMm * mm;
  CentredText(cr, "Tovenra \xC2\xB7 page " + std::to_string(page + 1) + " of " + std::to_string(Layout::cPageCount),
              centre, layout.grid.y - gap - 1.0 * mm);
  CentredText(cr, "Print at 100 % \xC2\xB7 cut on the marks", centre,
              layout.grid.y + layout.grid.height + gap + 3.0 * mm);
}

}  // namespace

Paper ParsePaper(const std::string& text) {
  std::string lower = text;
  // The unsigned char parameter matters: std::tolower is undefined for a negative value other than
  // EOF, which a plain char may hold for non-ASCII text.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "a4") return Paper::A4;
  if (lower == "letter") return Paper::Letter;
  throw std::invalid_argument("paper is a4 or letter, not \"" + text + "\"");
}

CardSheetLayout::CardSheetLayout(Paper p) : paper(p) {
  // ISO 216 A4 is 210 x 297 mm; US Letter is 8.5 x 11 inches.
  pageWidth = paper == Paper::A4 ? 210.0 * mm : 8.5 * 72.0;
  // Letter is given in inches at 72 points each, so 11 inches make 792 points.
  pageHeight = paper == Paper::A4 ? 297.0 * mm : 11.0 * 72.0;
  grid.width = cColumns * cCardWidthMm * mm;
  grid.height = cRows * cCardHeightMm * mm;
  grid.x = (pageWidth - grid.width) / 2.0;
  grid.y = (pageHeight - grid.height) / 2.0;
}

CardSheetLayout::Place CardSheetLayout::PlaceOf(int index) const {
  if (index < 0 || index >= cCardCount)
    throw std::out_of_range("card position " + std::to_string(index) + " is not between 0 and 17");
  // Cards fill a page from left to right and then downwards: the remainder by cColumns is the
  // column and the quotient the row. Pages count from 0, so index cCardsPerPage is the first card
  // of page 1.
  const int onPage = index % cCardsPerPage;
  Place place;
  place.page = index / cCardsPerPage;
  place.box = {grid.x + (onPage % cColumns) * cCardWidthMm * mm, grid.y + (onPage / cColumns) * cCardHeightMm * mm,
               cCardWidthMm * mm, cCardHeightMm * mm};
  return place;
}

PrintedCard CardAt(int index) {
  if (index < 0 || index >= CardSheetLayout::cCardCount)
    throw std::out_of_range("card position " + std::to_string(index) + " is not between 0 and 17");
  const int girl = index + 1;
  // The partner is nine away, so no card carries the same number twice and each boy number from 1
  // to 18 is used once. Index 0 gives girl 1 with boy 10, index 9 gives girl 10 with boy 1, and
  // index 17 gives girl 18 with boy 9.
  return {girl, girl <= 9 ? girl + 9 : girl - 9};
}

void WriteCardSheetPdf(const std::filesystem::path& file, Paper paper, const PortraitArt& art) {
  const Layout layout(paper);
  // Drawn into memory and written whole, so a reader never sees half a file.
  std::string bytes;
  // Captures nothing, so it converts to the plain function pointer cairo takes; the string arrives
  // through the closure argument.
  const cairo_write_func_t append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  // `bytes` is declared before the surface and so outlives it, which matters because cairo may
  // still write to the stream while the surface is being finished.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> pdf(
      cairo_pdf_surface_create_for_stream(append, &bytes, layout.pageWidth, layout.pageHeight), &cairo_surface_destroy);
  // Cairo reports a failed creation through the surface's status, not by returning null.
  if (const cairo_status_t opened = cairo_surface_status(pdf.get()); opened != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(file.string() + ": cannot write the card sheet: " + cairo_status_to_string(opened));
  cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE, "Tovenra: the 18 cards");
  cairo_t* cr = cairo_create(pdf.get());
  try {
    for (int page = 0; page < Layout::cPageCount; ++page) {
      for (int i = page * Layout::cCardsPerPage; i < (page + 1) * Layout::cCardsPerPage; ++i) {
        DrawCard(cr, layout.PlaceOf(i).box, CardAt(i), art);
      }
      DrawCutMarks(cr, layout);
      DrawPageNotes(cr, layout, page);
      cairo_show_page(cr);
    }
  } catch (...) {
    // The context is a raw pointer without an owner, so it is released by hand when drawing
    // throws. The error then leaves before anything has been written to `file`.
    cairo_destroy(cr);
    pdf.reset();
    throw;
  }
  // Cairo keeps the first error on the context, so this one check covers all the drawing calls,
  // but it has to be read before the context is destroyed.
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing sends the rest of the PDF to `bytes`, so it must come before both the status check
  // and the file write.
  cairo_surface_finish(pdf.get());
  const cairo_status_t written = cairo_surface_status(pdf.get());
  pdf.reset();
  // A drawing error is reported ahead of an output error, as it may be the cause of it.
  const cairo_status_t status = drawn != CAIRO_STATUS_SUCCESS ? drawn : written;
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(file.string() + ": cannot draw the card sheet: " + cairo_status_to_string(status));
  try {
    WriteFileAtomically(file, bytes);
  } catch (const FileWriteError& e) {
    throw std::runtime_error(std::string("the card sheet: ") + e.what());
  }
}

}  // namespace tov::cards
