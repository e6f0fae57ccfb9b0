/*
 * Reads a skin's JSON into named styles up front and fetches their textures only on demand. Load
 * is strict: a malformed style throws, so no partly read skin is handed out. Image is lenient: a
 * texture that fails is logged and remembered as null, and drawing goes on without it. GuiSkinRef
 * shares ownership of the loaded skin, and the style and texture pointers handed out point into
 * it.
 */
#include "engine/gui/detail/gui_skin.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_context.h"
#include "engine/assets/asset_error.h"
#include "engine/log/log.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_builder.h"

namespace tov {
namespace {

glm::vec4 ReadColor(const nlohmann::json& j, const std::string& where) {
  // Alpha is required too: [1, 1, 1] is rejected for its size before any element is converted.
  if (!j.is_array() || j.size() != 4 || !std::all_of(j.begin(), j.end(), [](const auto& c) { return c.is_number(); }))
    throw AssetError(where + ": expected a colour of four numbers");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

}  // namespace

std::shared_ptr<GuiSkin> GuiSkin::Load(AssetContext& assets, const std::string& assetName) {
  const std::string relative = assetName + ".json";
  nlohmann::json root;
  try {
    root = SceneBuilder::ReadJsonFile(assets.root / relative, FileKind::GuiSkin);
  } catch (const std::exception& e) {
    throw AssetError("skin " + relative + ": " + e.what());
  }
  auto skin = std::make_shared<GuiSkin>();
  skin->name_ = assetName;
  const auto styles = root.find("styles");
  if (styles == root.end() || !styles->is_object()) throw AssetError("skin " + relative + ": no \"styles\" object");
  for (const auto& [name, s] : styles->items()) {
    const std::string where = "skin " + relative + ", style \"" + name + "\"";
    if (!s.is_object()) throw AssetError(where + ": expected an object");
    GuiStyle style;
    for (const auto& [key, value] : s.items()) {
      if (key == "background") {
        style.background = ReadColor(value, where + ", background");
      } else if (key == "text") {
        style.text = ReadColor(value, where + ", text");
      } else if (key == "height") {
        if (!value.is_number()) throw AssetError(where + ", height: expected a number");
        style.height = value.get<float>();
      } else if (key == "image") {
        if (!value.is_string()) throw AssetError(where + ", image: expected a texture asset name");
        style.image = value.get<std::string>();
      } else {
        // Unknown keys are errors, so a misspelt "heigth" fails the load and does not silently
        // leave the default.
        throw AssetError(where + ": unknown key \"" + key + "\"");
      }
    }
    skin->styles_.emplace(name, std::move(style));
  }
  return skin;
}

const GuiStyle* GuiSkin::Find(std::string_view style) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto it = styles_.find(style);
  return it == styles_.end() ? nullptr : &it->second;
}

const Texture* GuiSkin::Image(AssetContext& assets, const GuiStyle& style) const {
  if (style.image.empty()) return nullptr;
  // The cache is keyed by asset name, so styles that name the same image share one texture and one
  // load attempt.
  auto it = images_.find(style.image);
  if (it == images_.end()) {
    std::shared_ptr<Texture> texture;
    try {
      texture = Texture::FromAsset(assets, style.image);
    } catch (const std::exception& e) {
      std::string named;
      for (const auto& [name, s] : styles_) {
        // A style does not know its own name, so it is found by address; a copy of a style would
        // match none and be logged with an empty name.
        if (&s == &style) named = name;
      }
      Log::Error("skin " + name_ + ".json, style \"" + named + "\", image: " + e.what() + "; drawn without it");
    }
    // A failed load stores its null pointer as well, which keeps later passes from retrying and
    // logging again.
    it = images_.emplace(style.image, std::move(texture)).first;
  }
  return it->second.get();
}

GuiSkinRef GuiSkinRef::FromAssetName(AssetContext& assets, const std::string& assetName) {
  GuiSkinRef ref;
  ref.skin_ = GuiSkin::Load(assets, assetName);
  return ref;
}

}  // namespace tov
