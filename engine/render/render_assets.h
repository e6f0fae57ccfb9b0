// The textures, sprite atlases, shaders and materials loaded by name during a run: each is
// read, decoded and compiled once and then shared. The runtime owns one for its whole life
// (Runtime::GetAssets().render) and frees it before its renderer, so cached GL objects go
// while their context still lives. Texture::FromAsset, SpriteAtlas::FromAsset,
// Shader::Find and MaterialRef::FromAssetName fill it through an AssetContext.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace tov {

class Material;
class Shader;
class SpriteAtlas;
class Texture;

struct RenderAssets {
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;     // by asset name
  std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>> atlases;  // by atlas name
  std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;       // nullptr: no such file
  std::unordered_map<std::string, std::shared_ptr<Material>> materials;   // by asset name
};

}  // namespace tov
