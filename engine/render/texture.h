// Textures, decoded from PNG files or made from pixels. The pixels stay on the CPU
// until the renderer first draws with the texture (then they move to the GPU and the CPU
// copy goes), so scenes and templates load without a GL context.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tov {

struct AssetContext;

class Texture {
 public:
  // How the GPU samples the texture, chosen by what it shows.
  enum class Filtering {
    // Drawn at about its own size or larger (paper, maps, GUI images): no mipmaps.
    Bilinear,
    // Drawn at any scale (sprite atlases: the title's wall shows portraits at 0.4 to 0.75
    // of the atlas on phones): mipmaps, one level a pixel, the nearest. As sharp as
    // bilinear down to about 0.7 of full size (where the sprite batch samples level 0
    // bilinearly, the same pixels for less), and free of the jagged edges bilinear leaves
    // below that; blending two levels (trilinear) blurs the wall at 1080 pixels wide and
    // costs about 1.6 times as much.
    Mipmapped,
  };

  // Throws AssetError naming the file when it is missing or cannot be decoded.
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file, Filtering filtering = Filtering::Bilinear);
  // Decodes the bytes of a PNG file; `name` names the texture and the source in
  // messages. Throws AssetError.
  static std::shared_ptr<Texture> Decode(const std::vector<unsigned char>& bytes, std::string name,
                                         Filtering filtering = Filtering::Bilinear);
  // `rgba` holds width * height * 4 bytes, top row first, not premultiplied.
  static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba, std::string name);
  // The texture of an asset path relative to the asset root ("textures/paper.png"),
  // loaded once per run (per `assets`) and shared. Throws AssetError.
  static std::shared_ptr<Texture> FromAsset(AssetContext& assets, const std::string& assetName);

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The GL texture (filtered as asked, clamped; v = 0 is the image's bottom row), uploaded
  // on the first call with a GL context; 0 without one.
  unsigned GlHandle() const;
  Filtering GetFiltering() const { return filtering_; }
  const std::string& Name() const { return name_; }

 private:
  // Pixels from malloc: the decoder's own buffer is kept rather than copied.
  struct FreePixels {
    void operator()(std::uint8_t* pixels) const { std::free(pixels); }
  };
  using Pixels = std::unique_ptr<std::uint8_t[], FreePixels>;

  Texture(int width, int height, Pixels pixels, std::string name, Filtering filtering)
      : width_(width), height_(height), filtering_(filtering), name_(std::move(name)), pixels_(std::move(pixels)) {}
  int width_;
  int height_;
  Filtering filtering_;
  std::string name_;
  mutable Pixels pixels_;  // width * height RGBA, bottom row first, until uploaded
  mutable unsigned handle_ = 0;
  mutable std::uint64_t device_ = 0;  // the GraphicsDevice the upload belongs to
};

// A scene field naming a texture asset ("textures/paper.png"), or none.
class TextureRef {
 public:
  TextureRef() = default;
  static TextureRef FromAssetName(AssetContext& assets, const std::string& assetName);  // throws AssetError
  std::string AssetName() const { return texture_ ? texture_->Name() : std::string(); }
  Texture* Get() const { return texture_.get(); }
  const std::shared_ptr<Texture>& Shared() const { return texture_; }
  explicit operator bool() const { return texture_ != nullptr; }

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace tov
