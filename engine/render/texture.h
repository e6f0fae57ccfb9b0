// Textures, decoded from PNG or JPEG files or made from pixels. The pixels stay on the CPU
// until the renderer first draws with the texture, so scenes load without a GL context.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tov {

class Texture {
 public:
  // Throws AssetError naming the file when it is missing or cannot be decoded.
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
  // `rgba` holds width * height * 4 bytes, top row first.
  static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba, std::string name);
  // The texture of an asset path relative to the asset root ("textures/paper.png"),
  // loaded once and shared. Throws AssetError.
  static std::shared_ptr<Texture> FromAsset(const std::string& assetName);

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  int Width() const { return width_; }
  int Height() const { return height_; }
  unsigned GlHandle() const { return handle_; }
  const std::string& Name() const { return name_; }

 private:
  Texture(unsigned handle, int width, int height, std::string name)
      : handle_(handle), width_(width), height_(height), name_(std::move(name)) {}
  unsigned handle_;
  int width_;
  int height_;
  std::string name_;
};

// A scene field naming a texture asset ("textures/paper.png"), or none.
class TextureRef {
 public:
  TextureRef() = default;
  static TextureRef FromAssetName(const std::string& assetName);  // throws AssetError
  std::string AssetName() const { return texture_ ? texture_->Name() : std::string(); }
  Texture* Get() const { return texture_.get(); }
  const std::shared_ptr<Texture>& Shared() const { return texture_; }
  explicit operator bool() const { return texture_ != nullptr; }

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace tov
