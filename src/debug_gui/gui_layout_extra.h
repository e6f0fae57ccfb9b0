// Labelled rows for debug panels, drawn through the runtime's immediate-mode GUI during
// the GUI pass: each helper lays out one row (a caption of `labelWidth` beside a slider,
// a text field or a toggle) in the current layout and hands back what the user set.
// By-reference helpers write the value back on every call, touched or not.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/gui.h"
#include "engine/scene/enum_names.h"

namespace tov {

class Texture;

class GUILayoutExtra {
 public:
  GUILayoutExtra() = delete;

  // The caption column of every later row, in GUI units.
  static inline float labelWidth = 150.0f;

  // Caption "name: value" ("0.000"), then a slider; the slider's value is written back.
  static void sliderWithValue(float& value, std::string_view name, float min, float max);
  // The same over min..max as floats; the slider's value truncated toward zero.
  static void sliderWithValue(int& value, std::string_view name, int min, int max);
  // As the float sliderWithValue, returning the value instead.
  static float slider(float value, std::string_view name, float min, float max);
  // Caption "name: value" ("0"); the slider's value truncated toward zero.
  static int slider(int value, std::string_view name, int min, int max);
  // Caption "name: " (labelWidth - 50), a field of 50 with the value in `pattern`, then a
  // slider at the field's value clamped to min..max; returns the slider's value. A field
  // that does not read as a number leaves the slider at the value given, clamped.
  static float sliderAndEditableValue(float value, std::string_view name, float min, float max,
                                      std::string_view pattern = "0.00");
  // The widgets of sliderWithValue ("0.00"); nothing the user does changes the value.
  static void sliderWithValueReadOnly(float value, std::string_view name, float min, float max);
  static void valueWithLabelReadOnly(float value, std::string_view name);
  // Caption "name: value" and a field of labelWidth with the value; the field is read
  // back on every call, 0 when it does not read as a number.
  static void inputWithValue(int& value, std::string_view name);
  static void inputWithValue(float& value, std::string_view name);
  // Caption "name" alone and a field with the value ("0.00" / "0"); 0 when unreadable.
  static float inputValue(float value, std::string_view name);
  static int inputValue(int value, std::string_view name);
  // Caption "name: " and a toggle at the value.
  static void toggleWithValue(bool& value, std::string_view name);
  static void toggleWithValueReadOnly(bool value, std::string_view name);
  static bool toggle(bool value, std::string_view name);

  // Label "name (typeName)", a grid of E's value names in two columns, a space of 10;
  // returns the value picked. E's values run 0, 1, 2, ... (EnumNames<E>).
  template <class E>
  static E SelectionEnum(E value, std::string_view name, std::string_view typeName) {
    static const auto names = [] {
      std::array<std::string, EnumNames<E>::cNames.size()> n;
      for (std::size_t i = 0; i < n.size(); ++i) n[i] = std::string(EnumNames<E>::cNames[i]);
      return n;
    }();
    return static_cast<E>(SelectionGrid(static_cast<int>(value), name, typeName, names));
  }

  // A 10 x 10 opaque white texture, made on the first call and shared for the rest of
  // the run.
  static std::shared_ptr<Texture> getWhiteTexture();

 private:
  static int SelectionGrid(int selected, std::string_view name, std::string_view typeName,
                           std::span<const std::string> names);
  static float Slider(std::string_view caption, float value, float min, float max);
};

}  // namespace tov
