// Sprites: rectangles of a texture atlas, drawn by SpriteRenderer.
//
// An atlas is assets/atlases/NAME.json beside its image:
//   {"image": "NAME.png", "pixelsPerUnit": 100,
//    "sprites": {"girl_eye_0": {"rect": [x, y, w, h], "pivot": [px, py]}, ...}}
// `rect` is in pixels of the image, origin top left; `pivot` is the point of the rect that
// sits on the object's position, in pixels from the rect's bottom-left corner (the rect's
// centre when absent); `pixelsPerUnit` defaults to 100. The image path is relative to the
// JSON file. A sprite is named "ATLAS/SPRITE" in scene files ("portraits/girl_eye_0").
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/texture.h"

namespace tov {

struct Sprite {
  std::string name;                  // "ATLAS/SPRITE"
  std::shared_ptr<Texture> texture;  // the atlas image
  glm::vec4 uv{0.0f};                // u0, v0 (bottom left), u1, v1 (top right)
  glm::vec2 size{0.0f};              // pixels
  glm::vec2 pivot{0.0f};             // pixels from the bottom-left corner
  float pixelsPerUnit = 100.0f;
};

class SpriteAtlas {
 public:
  // Loads the JSON file and its image; throws AssetError naming the file and the entry.
  static std::shared_ptr<SpriteAtlas> Load(const std::filesystem::path& jsonFile, const std::string& atlasName);
  // The atlas atlases/NAME.json under the asset root, loaded once per run and shared.
  // Throws AssetError.
  static std::shared_ptr<SpriteAtlas> FromAsset(AssetContext& assets, const std::string& atlasName);

  // nullptr if the atlas has no sprite of that name (without the atlas prefix).
  const Sprite* Find(const std::string& spriteName) const;
  const std::shared_ptr<Texture>& Image() const { return image_; }
  std::size_t SpriteCount() const { return sprites_.size(); }

 private:
  std::shared_ptr<Texture> image_;
  std::unordered_map<std::string, Sprite> sprites_;
};

// A scene field naming a sprite ("portraits/girl_eye_0"), or none.
class SpriteRef {
 public:
  SpriteRef() = default;
  static SpriteRef FromAssetName(AssetContext& assets, const std::string& assetName);  // throws AssetError
  std::string AssetName() const { return sprite_ ? sprite_->name : std::string(); }
  const Sprite* Get() const { return sprite_; }
  explicit operator bool() const { return sprite_ != nullptr; }
  friend bool operator==(const SpriteRef& a, const SpriteRef& b) { return a.sprite_ == b.sprite_; }

 private:
  std::shared_ptr<SpriteAtlas> atlas_;  // keeps the sprite alive
  const Sprite* sprite_ = nullptr;
};

}  // namespace tov
