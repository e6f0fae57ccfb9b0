/*
 * Builds the rows of debug panels and turns what the user did into a value. The slider helpers,
 * apart from the one with a text field, share the private Slider; the input helpers format the
 * value into a text field and parse the text back on each call. Captions are made before the
 * widget runs, so they show the value passed in and a change appears in them on the next call.
 * Each row's BeginHorizontal needs its EndHorizontal, or later widgets would land in the same row.
 */
#include "src/debug_gui/gui_layout_extra.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "src/debug_gui/number_format.h"

namespace tov {
namespace {

constexpr float cFieldWidth = 50.0f;
constexpr int cWhiteSide = 10;
constexpr const char* cWhiteTextureName = "GUILayoutExtra/white";

// An empty value still leaves the colon and space, "name: ", which the rows without a number in
// the caption use.
std::string Caption(std::string_view name, std::string_view value) {
  std::string caption(name);
  caption += ": ";
  caption += value;
  return caption;
}

}  // namespace

float GUILayoutExtra::Slider(std::string_view caption, float value, float min, float max) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  gui.Label(caption, labelWidth);
  const float result = gui.HorizontalSlider(value, min, max);
  gui.EndHorizontal();
  return result;
}

void GUILayoutExtra::sliderWithValue(float& value, std::string_view name, float min, float max) {
  value = Slider(Caption(name, FormatNumber(value, "0.000")), value, min, max);
}

void GUILayoutExtra::sliderWithValue(int& value, std::string_view name, int min, int max) {
  const float caption = static_cast<float>(value);
  // The slider works in floats and the cast drops the fraction: a handle at 3.9 stores 3, and with
  // a range of 0 to 5 the value 5 needs the handle at its very end.
  value = static_cast<int>(
      Slider(Caption(name, FormatNumber(caption, "0.000")), caption, static_cast<float>(min), static_cast<float>(max)));
}

float GUILayoutExtra::slider(float value, std::string_view name, float min, float max) {
  return Slider(Caption(name, FormatNumber(value, "0.000")), value, min, max);
}

int GUILayoutExtra::slider(int value, std::string_view name, int min, int max) {
  // The whole number is written directly, so 3 reads "3" here but "3.000" in the int
  // sliderWithValue.
  return static_cast<int>(Slider(Caption(name, std::to_string(value)), static_cast<float>(value),
                                 static_cast<float>(min), static_cast<float>(max)));
}

// The pattern must be one that FormatNumber accepts, as any other throws std::invalid_argument.
float GUILayoutExtra::sliderAndEditableValue(float value, std::string_view name, float min, float max,
                                             std::string_view pattern) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  // Caption and field together fill labelWidth (100 + 50 at the default 150), so the slider starts
  // in line with the other rows.
  gui.Label(Caption(name, ""), labelWidth - cFieldWidth);
  const std::string text = gui.TextField(FormatNumber(value, pattern), cFieldWidth);
  // The field is read before the slider is drawn, so typed text moves the handle in the same call.
  // With a range of 0 to 10, "12" gives 10 and "abc" falls back to the value passed in. std::clamp
  // requires min <= max.
  const float typed = std::clamp(ParseFloat(text).value_or(value), min, max);
  const float result = gui.HorizontalSlider(typed, min, max);
  gui.EndHorizontal();
  return result;
}

void GUILayoutExtra::sliderWithValueReadOnly(float value, std::string_view name, float min, float max) {
  Slider(Caption(name, FormatNumber(value, "0.00")), value, min, max);
}

void GUILayoutExtra::valueWithLabelReadOnly(float value, std::string_view name) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  gui.Label(Caption(name, FormatNumber(value, "0.00")), labelWidth);
  gui.EndHorizontal();
}

void GUILayoutExtra::inputWithValue(int& value, std::string_view name) {
  Gui& gui = Gui::Current();
  const std::string text = std::to_string(value);
  gui.BeginHorizontal();
  gui.Label(Caption(name, text), labelWidth);
  // The whole text must be an integer: "12" gives 12, while "12.5" or an emptied field gives 0.
  value = ParseInt(gui.TextField(text, labelWidth)).value_or(0);
  gui.EndHorizontal();
}

void GUILayoutExtra::inputWithValue(float& value, std::string_view name) {
  Gui& gui = Gui::Current();
  // The value makes a round trip through this text, so 1.234 is written back as 1.23 even when the
  // user types nothing.
  const std::string text = FormatNumber(value, "0.00");
  gui.BeginHorizontal();
  gui.Label(Caption(name, text), labelWidth);
  value = ParseFloat(gui.TextField(text, labelWidth)).value_or(0.0f);
  gui.EndHorizontal();
}

float GUILayoutExtra::inputValue(float value, std::string_view name) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  gui.Label(name, labelWidth);
  const float result = ParseFloat(gui.TextField(FormatNumber(value, "0.00"))).value_or(0.0f);
  gui.EndHorizontal();
  return result;
}

int GUILayoutExtra::inputValue(int value, std::string_view name) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  gui.Label(name, labelWidth);
  const int result = ParseInt(gui.TextField(std::to_string(value))).value_or(0);
  gui.EndHorizontal();
  return result;
}

void GUILayoutExtra::toggleWithValue(bool& value, std::string_view name) { value = toggle(value, name); }

void GUILayoutExtra::toggleWithValueReadOnly(bool value, std::string_view name) { toggle(value, name); }

bool GUILayoutExtra::toggle(bool value, std::string_view name) {
  Gui& gui = Gui::Current();
  gui.BeginHorizontal();
  gui.Label(Caption(name, ""), labelWidth);
  // The toggle gets no text of its own because the name already stands in the caption column.
  const bool result = gui.Toggle(value, "");
  gui.EndHorizontal();
  return result;
}

// The result is an index into `names`, which SelectionEnum casts straight back to its enum, so the
// names must stand in value order from 0.
int GUILayoutExtra::SelectionGrid(int selected, std::string_view name, std::string_view typeName,
                                  std::span<const std::string> names) {
  constexpr int cColumns = 2;
  constexpr float cSpaceAfter = 10.0f;
  Gui& gui = Gui::Current();
  std::string label(name);
  label += " (";
  label += typeName;
  label += ")";
  gui.Label(label);
  const int result = gui.SelectionGrid(selected, names, cColumns);
  gui.Space(cSpaceAfter);
  return result;
}

std::shared_ptr<Texture> GUILayoutExtra::getWhiteTexture() {
  // The asset cache, keyed by name, is the only place the texture is kept, so a current Runtime is
  // required.
  auto& cache = Runtime::Current().GetAssets().render.textures;
  if (auto it = cache.find(cWhiteTextureName); it != cache.end()) return it->second;
  // Four bytes per pixel, 10 * 10 * 4 = 400 in all, each 255.
  const std::vector<std::uint8_t> white(cWhiteSide * cWhiteSide * 4, 255);
  auto texture = Texture::FromPixels(cWhiteSide, cWhiteSide, white.data(), cWhiteTextureName);
  cache.emplace(cWhiteTextureName, texture);
  return texture;
}

}  // namespace tov
