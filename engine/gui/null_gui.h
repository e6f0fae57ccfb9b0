// The GUI of runs that draw nothing: every widget hands back the value it was given (a
// button is never pressed), windows stay where they are, and content functions still run,
// so panels behave as if the user touched nothing.
#pragma once

#include "engine/gui/gui.h"

namespace tov {

class NullGui : public Gui {
 public:
  void BeginPass(glm::vec2 screen, const InputState& input, float deltaTime, AssetContext& assets) override;
  void EndPass() override {}
  void SetSkin(const GuiSkin*) override {}
  void SetColor(glm::vec4 color) override { color_ = color; }
  glm::vec4 Color() const override { return color_; }
  GuiRect Window(int id, GuiRect rect, const std::function<void(int)>& content, std::string_view) override {
    content(id);
    return rect;
  }
  void DragWindow() override {}
  void BeginArea(GuiRect) override {}
  void EndArea() override {}
  void BeginHorizontal(std::string_view) override {}
  void EndHorizontal() override {}
  void BeginVertical(std::string_view, float) override {}
  void EndVertical() override {}
  void Space(float) override {}
  void Label(std::string_view, float, std::string_view) override {}
  void Box(std::string_view, float, float, std::string_view) override {}
  bool Button(std::string_view) override { return false; }
  bool Toggle(bool value, std::string_view) override { return value; }
  float HorizontalSlider(float value, float, float) override { return value; }
  std::string TextField(std::string_view text, float) override { return std::string(text); }
  int SelectionGrid(int selected, std::span<const std::string>, int) override { return selected; }
  void Box(GuiRect, std::string_view, std::string_view) override {}
  void Label(GuiRect, std::string_view, std::string_view) override {}
  float VerticalSlider(GuiRect, float value, float, float) override { return value; }
  GuiRect LastRect() const override { return {}; }
  glm::vec2 PointerPosition() const override { return pointer_; }
  bool PrimaryButtonHeld() const override { return held_; }

 private:
  glm::vec4 color_{1.0f};
  glm::vec2 pointer_{0.0f};
  bool held_ = false;
};

}  // namespace tov
