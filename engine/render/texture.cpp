#include "engine/render/texture.h"

#include <GLES3/gl3.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/assets/asset_context.h"
#include "engine/assets/asset_error.h"
#include "engine/io/checked_file.h"
#include "engine/log/log.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_assets.h"

namespace tov {
namespace {

// GL reads the first row as v = 0, the bottom; images store their top row first.
void FlipRows(std::uint8_t* rgba, int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> spare(row);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* upper = rgba + row * static_cast<std::size_t>(top);
    std::uint8_t* lower = rgba + row * static_cast<std::size_t>(bottom);
    std::memcpy(spare.data(), upper, row);
    std::memcpy(upper, lower, row);
    std::memcpy(lower, spare.data(), row);
  }
}

// The longest side a texture may have: more than phones' GPUs commonly take and than any of
// the game's images (the portrait atlas is at most 4096). The decoder first sets aside
// memory for the whole image a file claims, so larger claims are refused before decoding.
constexpr int cMaxTextureSide = 8192;

std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// Why the chunks of a PNG file do not fit in it, or "" when they do (or it is no PNG: the
// decoder says so). The decoder sets aside a data chunk's claimed length before it finds
// the file too short for it.
std::string ChunkProblem(const std::vector<unsigned char>& bytes) {
  constexpr unsigned char cSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), cSignature, 8) != 0) return "";
  for (std::size_t at = 8; at < bytes.size();) {
    // Each chunk: length, type, data, checksum.
    if (bytes.size() - at < 12) return "the file ends inside a chunk";
    const std::uint32_t length = BigEndian32(&bytes[at]);
    if (length > bytes.size() - at - 12) return "a chunk runs past the end of the file";
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return "";
    at += 12 + std::size_t(length);
  }
  return "";
}

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, Filtering filtering) {
  std::vector<unsigned char> bytes;
  try {
    bytes = ReadCheckedBytes(file, FileKind::Image);
  } catch (const FileReadError& e) {
    throw AssetError(e.what());
  }
  return Decode(bytes, file.string(), filtering);
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<unsigned char>& bytes, std::string name,
                                         Filtering filtering) {
  int width = 0;
  int height = 0;
  int channels = 0;
  if (const std::string problem = ChunkProblem(bytes); !problem.empty())
    throw AssetError(name + ": not a PNG image that can be decoded (" + problem + ")");
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) &&
      (width > cMaxTextureSide || height > cMaxTextureSide))
    throw AssetError(name + ": " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
                     std::to_string(cMaxTextureSide) + " pixels on a side");
  // The decoder's buffer becomes the texture's (it allocates with malloc): a copy of a
  // 2048x2048 atlas costs a browser tens of milliseconds before the first frame.
  Pixels rgba(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4));
  if (!rgba) {
    // The decoder gives no reason for some failures.
    const char* reason = stbi_failure_reason();
    throw AssetError(name + ": not a PNG image that can be decoded (" + (reason ? reason : "damaged image data") + ")");
  }
  FlipRows(rgba.get(), width, height);
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name), filtering));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba, std::string name) {
  if (width <= 0 || height <= 0 || !rgba)
    throw std::invalid_argument("Texture::FromPixels(\"" + name + "\"): needs a positive size and pixels");
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  Pixels pixels(static_cast<std::uint8_t*>(std::malloc(size)));
  if (!pixels) throw std::bad_alloc();
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.get() + row * static_cast<std::size_t>(height - 1 - y), rgba + row * static_cast<std::size_t>(y),
                row);
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(pixels), std::move(name), Filtering::Bilinear));
}

std::shared_ptr<Texture> Texture::FromAsset(AssetContext& assets, const std::string& assetName) {
  auto& cache = assets.render.textures;
  if (auto it = cache.find(assetName); it != cache.end()) return it->second;
  std::shared_ptr<Texture> texture = Load(assets.root / assetName);
  texture->name_ = assetName;
  cache.emplace(assetName, texture);
  return texture;
}

Texture::~Texture() {
  if (handle_ && device_ == GraphicsDevice::CurrentId()) glDeleteTextures(1, &handle_);
}

unsigned Texture::GlHandle() const {
  const std::uint64_t device = GraphicsDevice::CurrentId();
  if (handle_ && device_ == device) return handle_;
  if (!device) return 0;
  if (!pixels_) {
    // The pixels went to an earlier context: the texture was kept past its runtime.
    Log::Error("texture \"" + name_ + "\" was uploaded to an earlier GL context and cannot be drawn in this one");
    return GraphicsDevice::Current()->BlankTexture();
  }
  glGenTextures(1, &handle_);
  device_ = device;
  glBindTexture(GL_TEXTURE_2D, handle_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.get());
  if (filtering_ == Filtering::Mipmapped) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  pixels_.reset();
  return handle_;
}

TextureRef TextureRef::FromAssetName(AssetContext& assets, const std::string& assetName) {
  TextureRef ref;
  ref.texture_ = Texture::FromAsset(assets, assetName);
  return ref;
}

}  // namespace tov
