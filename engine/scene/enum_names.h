// Names for enumerations that scene files and dumps write by name.
//
// Specialise EnumNames<E> with `static constexpr std::array<std::string_view, N> cNames`
// listing the names of the values 0..N-1 in order. An enumeration without names is
// written as its number.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tov {

template <class E>
struct EnumNames;

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::cNames)>> : std::true_type {};

// The name of `value`, or an empty view if it is outside the listed names.
template <class E>
std::string_view EnumName(E value) {
  const auto& names = EnumNames<E>::cNames;
  auto index = static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(value));
  return index < names.size() ? names[index] : std::string_view{};
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  const auto& names = EnumNames<E>::cNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace tov
