/*
 * Turns a material's JSON file into a Material and shares the result among all references to the
 * same asset name. FromAssetName looks in the cache of the AssetContext first and calls
 * LoadMaterial only on a miss. LoadMaterial resolves the shader before anything else, because a
 * Material cannot exist without one, then checks and applies the parameter sections entry by
 * entry. The format errors it finds are thrown as AssetError with the file and, where there is
 * one, the entry.
 */
#include "engine/render/material_ref.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_context.h"
#include "engine/assets/asset_error.h"
#include "engine/render/render_assets.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_builder.h"

namespace tov {
namespace {

std::shared_ptr<Material> LoadMaterial(AssetContext& assets, const std::string& assetName) {
  const std::string relative = assetName + ".json";
  nlohmann::json root;
  try {
    // Failures in reading are rethrown as AssetError, so the message names the material as well as
    // the cause.
    root = SceneBuilder::ReadJsonFile(assets.root / relative, FileKind::Material);
  } catch (const std::exception& e) {
    throw AssetError("material " + relative + ": " + e.what());
  }
  const std::string where = "material " + relative;
  std::shared_ptr<Shader> shader;
  if (const auto shaderName = root.find("shader"); shaderName != root.end()) {
    if (!shaderName->is_string()) throw AssetError(where + ", shader: expected a shader name");
    shader = Shader::Find(assets, shaderName->get<std::string>());
    // Must be caught before the Material is made, whose constructor asserts on a null shader.
    if (!shader)
      throw AssetError(where + ": no shader \"" + shaderName->get<std::string>() + "\" (shaders/" +
                       shaderName->get<std::string>() + ".glsl)");
  } else {
    // An empty source stands in for the missing shader, since Material needs a non-null one.
    shader = Shader::FromSource(assetName + " (parameters only)", "");
  }
  auto material = std::make_shared<Material>(std::move(shader));
  for (const auto& [key, section] : root.items()) {
    // Already handled above, and its value is a string, which the object check below would reject.
    if (key == "shader") continue;
    if (!section.is_object()) throw AssetError(where + ", " + key + ": expected an object");
    for (const auto& [name, value] : section.items()) {
      const std::string field = where + ", " + key + "." + name;
      if (key == "floats") {
        if (!value.is_number()) throw AssetError(field + ": expected a number");
        material->SetFloat(name, value.get<float>());
      } else if (key == "vectors") {
        // The size is checked before any element is read, so the loop can index 0 to 3.
        if (!value.is_array() || value.size() != 4) throw AssetError(field + ": expected four numbers");
        glm::vec4 v;
        for (int i = 0; i < 4; ++i) {
          if (!value[static_cast<std::size_t>(i)].is_number()) throw AssetError(field + ": expected four numbers");
          v[i] = value[static_cast<std::size_t>(i)].get<float>();
        }
        material->SetVector(name, v);
      } else if (key == "textures") {
        if (!value.is_string()) throw AssetError(field + ": expected a texture asset name");
        material->SetTexture(name, Texture::FromAsset(assets, value.get<std::string>()));
      } else {
        throw AssetError(where + ": unknown key \"" + key + "\" (there are shader, floats, vectors, textures)");
      }
    }
  }
  return material;
}

}  // namespace

MaterialRef MaterialRef::FromAssetName(AssetContext& assets, const std::string& assetName) {
  auto& cache = assets.render.materials;
  MaterialRef ref;
  ref.name_ = assetName;
  if (auto it = cache.find(assetName); it != cache.end()) {
    ref.material_ = it->second;
    return ref;
  }
  // If loading throws, nothing has been cached, and the next request for this name reads the file
  // again.
  ref.material_ = LoadMaterial(assets, assetName);
  cache.emplace(assetName, ref.material_);
  return ref;
}

}  // namespace tov
