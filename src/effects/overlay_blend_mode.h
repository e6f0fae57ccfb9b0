// How an overlay image is blended over a base image; each value is the number of the
// overlay material's pass that blends that way.
#pragma once

#include <array>
#include <string_view>

#include "engine/scene/enum_names.h"

namespace tov {

enum class OverlayBlendMode { Additive = 0, ScreenBlend = 1, Multiply = 2, Overlay = 3, AlphaBlend = 4 };

template <>
struct EnumNames<OverlayBlendMode> {
  static constexpr std::array<std::string_view, 5> cNames{"Additive", "ScreenBlend", "Multiply", "Overlay",
                                                          "AlphaBlend"};
};

}  // namespace tov
