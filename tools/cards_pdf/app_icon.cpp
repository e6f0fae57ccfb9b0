/*
 * Paints one portrait over a pastel background with cairo and writes it as a PNG under a temporary
 * name, renaming it only after success so the final path never holds a partial image.
 */
#include "tools/cards_pdf/app_icon.h"

#include <cairo.h>

#include <stdexcept>
#include <string>

namespace tov::cards {

void WriteAppIcon(const std::filesystem::path& file, int side, const PortraitArt& art) {
  if (side < 16 || side > 1024) throw std::invalid_argument("icon side " + std::to_string(side) + " is not 16 to 1024");
  cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
  cairo_t* cr = cairo_create(icon);
  SetSourceColour(cr, Pastel(Gender::Girl));
  cairo_paint(cr);
  std::filesystem::path partial = file;
  partial += ".part";
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  try {
    art.Draw(cr, Gender::Girl, cIconCard, 0.0, 0.0, side);
    cairo_destroy(cr);
    status = cairo_surface_write_to_png(icon, partial.c_str());
  } catch (...) {
    // Only Draw can throw inside the try, since cairo reports a failed write through its status,
    // so cr is still alive here and is destroyed once.
    cairo_destroy(cr);
    cairo_surface_destroy(icon);
    throw;
  }
  cairo_surface_destroy(icon);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::filesystem::remove(partial);
    throw std::runtime_error(file.string() + ": cannot write the icon: " + cairo_status_to_string(status));
  }
  std::filesystem::rename(partial, file);
}

}  // namespace tov::cards
