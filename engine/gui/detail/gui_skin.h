// A GUI skin: the look of the debug panels, as named styles that widgets ask for
// ("box", "HR", "ColorChip", ...). A skin is assets/gui/NAME.json:
//   {"styles": {"HR": {"height": 2, "background": [1, 1, 1, 0.5]},
//               "colorCircle": {"image": "textures/gui/color_circle.png"}, ...}}
// Every key of a style is optional: `background` and `text` colours (RGBA, 0..1),
// `height` (0: the widget's own), `image` (a texture asset drawn over the rectangle). An
// image is loaded when a GUI first draws it, so runs whose panels draw nothing (the
// browser) need not carry it.
#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace tov {

struct AssetContext;

struct GuiStyle {
  glm::vec4 background{0.0f};
  glm::vec4 text{1.0f};
  float height = 0.0f;
  std::string image;  // texture asset name; empty: none
};

class GuiSkin {
 public:
  // Throws AssetError naming the file and the style.
  static std::shared_ptr<GuiSkin> Load(AssetContext& assets, const std::string& assetName);

  const std::string& Name() const { return name_; }
  // nullptr for a style the skin does not have.
  const GuiStyle* Find(std::string_view style) const;
  // The texture of `style`'s image, loaded on the first call; nullptr without an image or
  // when it cannot be loaded (logged once, naming the skin, the style and the file).
  const Texture* Image(AssetContext& assets, const GuiStyle& style) const;

 private:
  std::string name_;
  std::map<std::string, GuiStyle, std::less<>> styles_;
  mutable std::map<std::string, std::shared_ptr<Texture>, std::less<>> images_;  // by asset; nullptr: failed
};

// A scene field naming a skin ("gui/Debug"), or none.
class GuiSkinRef {
 public:
  GuiSkinRef() = default;
  static GuiSkinRef FromAssetName(AssetContext& assets, const std::string& assetName);  // throws AssetError
  std::string AssetName() const { return skin_ ? skin_->Name() : std::string(); }
  const GuiSkin* Get() const { return skin_.get(); }
  explicit operator bool() const { return skin_ != nullptr; }

 private:
  std::shared_ptr<GuiSkin> skin_;
};

}  // namespace tov
