// The language of every text, decided once at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/enum_names.h"

namespace tov {

enum class Language : std::int32_t { Ja = 0, En = 1, Others = 2, NotSet = 3 };

template <>
struct EnumNames<Language> {
  static constexpr std::array<std::string_view, 4> cNames{"Ja", "En", "Others", "NotSet"};
};

}  // namespace tov
