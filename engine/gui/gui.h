// The immediate-mode GUI that debug panels draw through, during the runtime's GUI pass
// (after the cameras and the screen-space UI). Every call draws one widget this pass and
// hands back what the user set; nothing is kept between passes but the windows'
// positions, which the caller holds.
//
// Coordinates are GUI units (screen pixels), origin top left, y down. Layout widgets flow
// top to bottom inside the current window, area or vertical group and left to right
// inside a horizontal group; a width of cAuto lets the layout size the widget.
//
// Gui::Current() is the runtime's GUI: ImGui-drawn on the desktop and in headless runs
// that draw, a NullGui without graphics, a RecordingGui in tests.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/gui/detail/gui_skin.h"

namespace tov {

struct AssetContext;
struct InputState;

struct GuiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  template <class V>
  void fields(V& v) {
    v("x", x);
    v("y", y);
    v("width", width);
    v("height", height);
  }
  friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

class Gui {
 public:
  static constexpr float cAuto = -1.0f;

  virtual ~Gui() = default;

  // The runtime's GUI; asserts that a runtime exists. The runtime, which owns the GUI,
  // defines it (engine/runtime/runtime.cpp), so this module needs nothing above it.
  static Gui& Current();

  // Brackets one GUI pass (the runtime calls these). `screen` is the screen in pixels,
  // `deltaTime` the frame's game seconds; skin images load through `assets`.
  virtual void BeginPass(glm::vec2 screen, const InputState& input, float deltaTime, AssetContext& assets) = 0;
  virtual void EndPass() = 0;

  // The skin later widgets take their named styles from; nullptr: the built-in look.
  virtual void SetSkin(const GuiSkin* skin) = 0;
  // Multiplies everything drawn after it (white: no tint).
  virtual void SetColor(glm::vec4 color) = 0;
  virtual glm::vec4 Color() const = 0;

  // A window titled `title` at `rect`; `content` lays out its widgets with the window's
  // id. Returns the rectangle to pass in next time (moved when the user dragged it).
  virtual GuiRect Window(int id, GuiRect rect, const std::function<void(int)>& content, std::string_view title) = 0;
  // Inside a window's content: the whole window is the handle it is dragged by.
  virtual void DragWindow() = 0;

  // Layout regions. A style name of "" draws no background.
  virtual void BeginArea(GuiRect rect) = 0;
  virtual void EndArea() = 0;
  virtual void BeginHorizontal(std::string_view style = {}) = 0;
  virtual void EndHorizontal() = 0;
  virtual void BeginVertical(std::string_view style = {}, float width = cAuto) = 0;
  virtual void EndVertical() = 0;
  virtual void Space(float pixels) = 0;

  // Layout widgets.
  virtual void Label(std::string_view text, float width = cAuto, std::string_view style = {}) = 0;
  // A box of the given size in the layout (reserves its space).
  virtual void Box(std::string_view text, float width, float height, std::string_view style = {}) = 0;
  // True in the pass in which it was pressed.
  virtual bool Button(std::string_view text) = 0;
  virtual bool Toggle(bool value, std::string_view text) = 0;
  // Takes the rest of the row; returns the position the user set, else `value`.
  virtual float HorizontalSlider(float value, float min, float max) = 0;
  // The field's current text: `text` unless the user is editing it.
  virtual std::string TextField(std::string_view text, float width = cAuto) = 0;
  // Cells of `names` in rows of `columns`; the index the user picked, else `selected`.
  virtual int SelectionGrid(int selected, std::span<const std::string> names, int columns) = 0;

  // Absolutely placed widgets (screen coordinates within the current window or area).
  virtual void Box(GuiRect rect, std::string_view text, std::string_view style) = 0;
  virtual void Label(GuiRect rect, std::string_view text, std::string_view style) = 0;
  // `top` at the top end, `bottom` at the bottom end.
  virtual float VerticalSlider(GuiRect rect, float value, float top, float bottom) = 0;

  // The rectangle of the last layout widget, in the same coordinates as absolute widgets.
  virtual GuiRect LastRect() const = 0;
  // The pointer in GUI units, and whether its primary button is held, this pass.
  virtual glm::vec2 PointerPosition() const = 0;
  virtual bool PrimaryButtonHeld() const = 0;
};

}  // namespace tov
