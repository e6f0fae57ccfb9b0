#include "src/effects/shader_ref.h"

#include "engine/render/asset_error.h"

namespace tov {

ShaderRef ShaderRef::FromAssetName(const std::string& assetName) {
  std::shared_ptr<Shader> shader = Shader::Find(assetName);
  if (!shader) throw AssetError("no shader \"" + assetName + "\" (shaders/" + assetName + ".glsl)");
  return ShaderRef(std::move(shader));
}

}  // namespace tov
