#include "tools/atlas/image_io.h"

#include <stdexcept>

// Static, so the implementations stay private to this file and cannot clash with another
// copy of the same single-file libraries linked into the same program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace tov::atlas {

Image LoadPng(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) throw std::runtime_error("atlas: cannot read " + file.string() + ": " + stbi_failure_reason());
  Image image(w, h);
  std::copy_n(data, image.rgba.size(), image.rgba.begin());
  stbi_image_free(data);
  return image;
}

void SavePng(const std::filesystem::path& file, const Image& image) {
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    throw std::runtime_error("atlas: cannot write " + file.string());
  }
}

}  // namespace tov::atlas
