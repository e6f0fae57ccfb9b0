/*
 * Copies the renderer's last screen into memory, encodes it there as a PNG and only then hands the
 * finished bytes to the atomic file writer, so a failed encoding never touches the file.
 */
#include "engine/render/screenshot.h"

#include <stb/stb_image_write.h>

#include <stdexcept>
#include <vector>

#include "engine/io/atomic_file.h"
#include "engine/render/renderer.h"

namespace tov {
namespace {

// The encoder may deliver one image in several pieces, so each call adds to the end of the vector
// passed as context.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

void WriteScreenshot(const Renderer* renderer, const std::filesystem::path& file) {
  const std::vector<std::uint8_t> pixels = renderer ? renderer->ReadScreen() : std::vector<std::uint8_t>();
  if (pixels.empty())
    throw std::runtime_error(file.string() + ": no screenshot: this run draws nothing (it has no GL context)");
  const glm::ivec2 size = renderer->ScreenSize();
  std::vector<unsigned char> png;
  // The last argument is the distance between rows: four bytes a pixel, no padding, so 640 pixels
  // make 2560.
  if (!stbi_write_png_to_func(&Append, &png, size.x, size.y, 4, pixels.data(), size.x * 4))
    throw std::runtime_error(file.string() + ": the screenshot could not be encoded");
  try {
    WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  } catch (const FileWriteError& e) {
    throw std::runtime_error(std::string("the screenshot: ") + e.what());
  }
}

}  // namespace tov
