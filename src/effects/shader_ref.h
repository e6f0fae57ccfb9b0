// A scene field naming a shader ("Custom/Twist"), or none; written in scene files by name.
#pragma once

#include <memory>
#include <string>

#include "engine/render/shader.h"

namespace tov {

class ShaderRef {
 public:
  ShaderRef() = default;
  explicit ShaderRef(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}
  // Throws AssetError naming the shader when there is no such file.
  static ShaderRef FromAssetName(AssetContext& assets, const std::string& assetName);
  std::string AssetName() const { return shader_ ? shader_->Name() : std::string(); }
  Shader* Get() const { return shader_.get(); }
  const std::shared_ptr<Shader>& Shared() const { return shader_; }
  explicit operator bool() const { return shader_ != nullptr; }

 private:
  std::shared_ptr<Shader> shader_;
};

}  // namespace tov
