// The single argument a named message may carry: none, a number or a string.
#pragma once

#include <string>
#include <variant>

namespace tov {

using MessageArg = std::variant<std::monostate, int, float, std::string>;

}  // namespace tov
