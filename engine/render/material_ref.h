// Materials stored as assets, for scene fields: assets/materials/NAME.json names a shader
// and the parameters it starts with:
//   {"shader": "Drawing/Tone", "floats": {"_ContrastAmount": 1.5},
//    "vectors": {"_Color": [1, 1, 1, 1]}, "textures": {"_Paper": "textures/paper.png"}}
// Without "shader" the material carries parameters only (it has no passes, so drawing an
// image through it copies): meshes take their main colour "_Color" from such a material.
// A material asset is loaded once per run and shared by every field that names it, as an
// engine's material assets are: a change made through one reference shows through all.
#pragma once

#include <memory>
#include <string>

#include "engine/render/material.h"

namespace tov {

struct AssetContext;

class MaterialRef {
 public:
  MaterialRef() = default;
  // "materials/Drawing/Tone"; throws AssetError naming the file and the entry.
  static MaterialRef FromAssetName(AssetContext& assets, const std::string& assetName);
  std::string AssetName() const { return material_ ? name_ : std::string(); }
  Material* Get() const { return material_.get(); }
  Material* operator->() const { return material_.get(); }
  explicit operator bool() const { return material_ != nullptr; }

 private:
  std::shared_ptr<Material> material_;
  std::string name_;
};

}  // namespace tov
