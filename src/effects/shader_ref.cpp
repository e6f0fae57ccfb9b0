/*
 * Turns a shader's asset name into a reference, treating a failed lookup as an error, so the
 * result is never empty.
 */
#include "src/effects/shader_ref.h"

#include "engine/assets/asset_error.h"

namespace tov {

ShaderRef ShaderRef::FromAssetName(AssetContext& assets, const std::string& assetName) {
  std::shared_ptr<Shader> shader = Shader::Find(assets, assetName);
  if (!shader) throw AssetError("no shader \"" + assetName + "\" (shaders/" + assetName + ".glsl)");
  return ShaderRef(std::move(shader));
}

}  // namespace tov
