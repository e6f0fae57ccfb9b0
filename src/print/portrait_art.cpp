/*
 * Reads the SVG pictures that make up the cards' people, then paints a person by stacking them.
 * Load fills a map from sprite name to picture, and Draw asks PortraitSprites for the same default
 * lists, so each name it looks up is present. A Part owns its librsvg handle, and library errors
 * become exceptions naming the file.
 */
#include "src/print/portrait_art.h"

#include <librsvg/rsvg.h>

#include <stdexcept>

namespace tov::cards {

struct PortraitArt::Part {
  std::filesystem::path file;
  RsvgHandle* handle = nullptr;
  // The handle is still null when reading failed and the throw in Load destroys the part.
  ~Part() {
    if (handle) g_object_unref(handle);
  }
};

namespace {

// Takes over the error: its text is copied before the error is freed.
std::string TakeMessage(GError* error) {
  const std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

}  // namespace

std::uint32_t Pastel(Gender gender) { return gender == Gender::Girl ? 0xFFE3EC : 0xDDEEFF; }

void SetSourceColour(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

PortraitArt PortraitArt::Load(const std::filesystem::path& portraitsDir) {
  PortraitArt art;
  for (const Gender gender : {Gender::Girl, Gender::Boy}) {
    for (int card = 1; card <= 18; ++card) {
      for (const std::string& name : PortraitSprites(gender, card)) {
        // Cards share sprites, the face for one, so a name already read is skipped.
        if (art.parts_.contains(name)) continue;
        auto part = std::make_shared<Part>();
        part->file = portraitsDir / (name + ".svg");
        GError* error = nullptr;
        part->handle = rsvg_handle_new_from_file(part->file.c_str(), &error);
        if (!part->handle)
          throw std::runtime_error(part->file.string() + ": cannot read the part: " + TakeMessage(error));
        art.parts_.emplace(name, std::move(part));
      }
    }
  }
  return art;
}

void PortraitArt::Draw(cairo_t* cr, Gender gender, int card, double x, double y, double side) const {
  const RsvgRectangle viewport{x, y, side, side};
  for (const std::string& name : PortraitSprites(gender, card)) {
    const Part& part = *parts_.at(name);
    GError* error = nullptr;
    if (!rsvg_handle_render_document(part.handle, cr, &viewport, &error))
      throw std::runtime_error(part.file.string() + ": cannot draw the part: " + TakeMessage(error));
  }
}

}  // namespace tov::cards
