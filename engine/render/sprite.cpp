/*
 * Loads sprite atlases from JSON and resolves "ATLAS/SPRITE" names to sprites.
 * SpriteRef::FromAssetName splits the name, gets the atlas through the cache of
 * SpriteAtlas::FromAsset, which calls Load on a miss, and looks the sprite up in it. Load checks
 * each value before using it and throws AssetError at the first bad one, so an atlas is either
 * complete or not there at all. The reference holds the atlas along with a pointer into it, which
 * keeps that pointer valid.
 */
#include "engine/render/sprite.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_context.h"
#include "engine/assets/asset_error.h"
#include "engine/io/checked_file.h"
#include "engine/io/json_nesting.h"
#include "engine/render/render_assets.h"

namespace tov {
namespace {

// The length must match exactly. Once this has passed, the callers can read each element as a
// float without a type error.
bool IsNumbers(const nlohmann::json& j, std::size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  return true;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& jsonFile, const std::string& atlasName) {
  const std::string file = jsonFile.string();
  std::string text;
  try {
    text = ReadCheckedFile(jsonFile, FileKind::Atlas);
  } catch (const FileReadError& e) {
    throw AssetError(e.what());
  }
  // Done on the raw text, before the parser builds nested values from it. A result of 0 means no
  // line goes too deep.
  if (const std::size_t line = LineOfTooDeepNesting(text))
    throw AssetError(file + ":" + std::to_string(line) + ": nested deeper than " + std::to_string(cMaxJsonNesting) +
                     " arrays and objects");
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond a double's range
    throw AssetError(file + ": not valid JSON: " + e.what());
  }
  if (!root.is_object()) throw AssetError(file + ": expected an object with \"image\" and \"sprites\"");
  auto image = root.find("image");
  if (image == root.end() || !image->is_string()) throw AssetError(file + ": \"image\" must name the atlas image");
  float pixelsPerUnit = 100.0f;
  if (auto ppu = root.find("pixelsPerUnit"); ppu != root.end()) {
    if (!ppu->is_number() || ppu->get<float>() <= 0.0f)
      throw AssetError(file + ": \"pixelsPerUnit\" must be a positive number");
    pixelsPerUnit = ppu->get<float>();
  }
  auto sprites = root.find("sprites");
  if (sprites == root.end() || !sprites->is_object())
    throw AssetError(file + ": \"sprites\" must be an object of sprites by name");

  auto atlas = std::make_shared<SpriteAtlas>();
  try {
    atlas->image_ = Texture::Load(jsonFile.parent_path() / image->get<std::string>(), Texture::Filtering::Mipmapped);
  } catch (const AssetError& e) {
    // Wrapped again so the message names the atlas as well as the image it asked for.
    throw AssetError(file + ": image \"" + image->get<std::string>() + "\": " + e.what());
  }
  const auto width = static_cast<float>(atlas->image_->Width());
  const auto height = static_cast<float>(atlas->image_->Height());
  for (auto it = sprites->begin(); it != sprites->end(); ++it) {
    const std::string where = file + ": sprite \"" + it.key() + "\": ";
    const nlohmann::json& entry = it.value();
    if (!entry.is_object()) throw AssetError(where + "expected an object with \"rect\" and \"pivot\"");
    auto rect = entry.find("rect");
    if (rect == entry.end() || !IsNumbers(*rect, 4))
      throw AssetError(where + "\"rect\" must be [x, y, width, height] in pixels");
    // Order is x, y, width, height. For example [64, 32, 128, 64] in a 512x256 image gives u from
    // 0.125 to 0.375, and v from 1 - 96/256 = 0.625 up to 1 - 32/256 = 0.875.
    const glm::vec4 r((*rect)[0].get<float>(), (*rect)[1].get<float>(), (*rect)[2].get<float>(),
                      (*rect)[3].get<float>());
    // Touching the border is allowed: a rect covering the whole image passes. The positive size
    // also keeps the uv range from collapsing.
    if (r.z <= 0.0f || r.w <= 0.0f || r.x < 0.0f || r.y < 0.0f || r.x + r.z > width || r.y + r.w > height)
      throw AssetError(where + "\"rect\" " + rect->dump() + " must have a positive size and lie inside the " +
                       std::to_string(atlas->image_->Width()) + "x" + std::to_string(atlas->image_->Height()) +
                       " image");
    Sprite sprite;
    sprite.name = atlasName + "/" + it.key();
    sprite.texture = atlas->image_;
    sprite.size = {r.z, r.w};
    // The centre stands unless the entry has its own pivot, which is not held to the rect: it may
    // lie outside.
    sprite.pivot = sprite.size * 0.5f;
    if (auto pivot = entry.find("pivot"); pivot != entry.end()) {
      if (!IsNumbers(*pivot, 2)) throw AssetError(where + "\"pivot\" must be [x, y] in pixels");
      sprite.pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
    }
    // The rect counts rows from the top; texture v counts from the bottom.
    sprite.uv = {r.x / width, 1.0f - (r.y + r.w) / height, (r.x + r.z) / width, 1.0f - r.y / height};
    sprite.pixelsPerUnit = pixelsPerUnit;
    atlas->sprites_.emplace(it.key(), std::move(sprite));
  }
  return atlas;
}

// Load throws before anything is cached, so a broken atlas is read again on the next request,
// unlike a failed shader, whose null result stays in the cache.
std::shared_ptr<SpriteAtlas> SpriteAtlas::FromAsset(AssetContext& assets, const std::string& atlasName) {
  auto& cache = assets.render.atlases;
  if (auto it = cache.find(atlasName); it != cache.end()) return it->second;
  std::shared_ptr<SpriteAtlas> atlas = Load(assets.root / "atlases" / (atlasName + ".json"), atlasName);
  cache.emplace(atlasName, atlas);
  return atlas;
}

// The pointer goes into the map's own element, so it is good only as long as the atlas lives.
const Sprite* SpriteAtlas::Find(const std::string& spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : &it->second;
}

// Splits at the last slash, so atlas names may contain slashes themselves: "ui/menu/button" is
// sprite "button" of atlases/ui/menu.json. An empty atlas or sprite part is refused.
SpriteRef SpriteRef::FromAssetName(AssetContext& assets, const std::string& assetName) {
  const std::size_t slash = assetName.rfind('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == assetName.size())
    throw AssetError("sprite \"" + assetName + "\": name it ATLAS/SPRITE (\"portraits/girl_eye_0\")");
  const std::string atlasName = assetName.substr(0, slash);
  SpriteRef ref;
  // The atlas is stored first because sprite_ points into it.
  ref.atlas_ = SpriteAtlas::FromAsset(assets, atlasName);
  ref.sprite_ = ref.atlas_->Find(assetName.substr(slash + 1));
  if (!ref.sprite_)
    throw AssetError("atlases/" + atlasName + ".json: no sprite \"" + assetName.substr(slash + 1) + "\"");
  return ref;
}

}  // namespace tov
