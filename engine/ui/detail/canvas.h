// The root of a screen-space UI: its children are laid out against the whole screen and
// drawn over every camera's image. The canvas measures the screen in canvas units, scaled
// from the screen's pixels so that one layout, made for `referenceResolution`, serves a tall
// phone and a wide window:
//   Expand: the reference rectangle always fits inside the screen (nothing is cut off;
//           the longer side gains room);
//   MatchWidthOrHeight: the scale follows the width (0), the height (1) or between them
//           (`matchWidthOrHeight`, blended logarithmically).
// A screen wider than tall uses `landscapeReferenceResolution` instead where it is set
// (not 0 x 0): a portrait layout kept whole on a landscape phone would make its controls too
// small to tap, so a shorter reference scales them up.
// Canvases draw in ascending `sortingOrder`, ties in scene order.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/enum_names.h"

namespace tov {

class Canvas : public Component {
 public:
  enum class ScreenMatchMode { Expand = 0, MatchWidthOrHeight = 1 };

  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  glm::vec2 landscapeReferenceResolution{0.0f, 0.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  template <class V>
  void fields(V& v) {
    v("referenceResolution", referenceResolution);
    v("landscapeReferenceResolution", landscapeReferenceResolution);
    v("screenMatchMode", screenMatchMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
  }

  // Screen pixels per canvas unit on a screen of `screen` pixels.
  float ScaleFor(glm::vec2 screen) const;
};

template <>
struct EnumNames<Canvas::ScreenMatchMode> {
  static constexpr std::array<std::string_view, 2> cNames{"Expand", "MatchWidthOrHeight"};
};

}  // namespace tov
