// A GUI for tests: it lists every widget drawn in the current pass (with the tint it was
// drawn with) and answers each one with what the test told it, else with the value it was
// given, as NullGui does. Widgets are told apart by kind and by their order among the
// widgets of that kind in the pass (the third slider is {Kind::Slider, 2}).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/gui/gui.h"

namespace tov {

class RecordingGui : public Gui {
 public:
  enum class Kind {
    Window,
    DragWindow,
    BeginArea,
    EndArea,
    BeginHorizontal,
    EndHorizontal,
    BeginVertical,
    EndVertical,
    Space,
    Label,
    Box,
    Button,
    Toggle,
    Slider,
    TextField,
    SelectionGrid,
    AbsoluteBox,
    AbsoluteLabel,
    VerticalSlider,
  };

  struct Call {
    Kind kind;
    std::string text;   // caption, title or field text as drawn
    std::string style;  // the style name asked for
    GuiRect rect;       // windows, areas and absolute widgets; width/height of layout boxes
    float width = cAuto;
    float value = 0.0f;  // sliders, toggles (0 or 1), grids; Space's pixels
    float min = 0.0f;    // sliders: min (vertical: top)
    float max = 0.0f;    // sliders: max (vertical: bottom)
    int columns = 0;
    std::vector<std::string> names;  // selection grid cells
    glm::vec4 tint{1.0f};
  };
  using Answer = std::variant<bool, float, int, std::string, GuiRect>;

  // What the `ordinal`th widget of `kind` returns from now on, in every pass: a bool for
  // buttons and toggles, a float for sliders, a string for text fields, an int for grids,
  // a GuiRect for windows.
  void SetAnswer(Kind kind, int ordinal, Answer answer) { answers_[{kind, ordinal}] = std::move(answer); }
  // Forgets every answer and pressed button.
  void ClearAnswers() {
    answers_.clear();
    pressed_.clear();
  }
  // Buttons with this caption report a press (until ClearAnswers).
  void PressButton(std::string caption) { pressed_.push_back(std::move(caption)); }
  void SetLastRect(GuiRect rect) { lastRect_ = rect; }
  // Overrides the pointer that BeginPass read from the input.
  void SetPointer(glm::vec2 position, bool held) {
    pointer_ = position;
    held_ = held;
  }

  // The widgets of the current (or last finished) pass, in drawing order.
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(Kind kind) const;
  // The captions of every label, in order.
  std::vector<std::string> LabelTexts() const;
  // Starts a new list without a pass (tests that call widgets directly).
  void ClearCalls();
  int Passes() const { return passes_; }

  void BeginPass(glm::vec2 screen, const InputState& input, float deltaTime, AssetContext& assets) override;
  void EndPass() override {}
  void SetSkin(const GuiSkin* skin) override { skin_ = skin; }
  const GuiSkin* Skin() const { return skin_; }
  void SetColor(glm::vec4 color) override { tint_ = color; }
  glm::vec4 Color() const override { return tint_; }
  GuiRect Window(int id, GuiRect rect, const std::function<void(int)>& content, std::string_view title) override;
  void DragWindow() override;
  void BeginArea(GuiRect rect) override;
  void EndArea() override;
  void BeginHorizontal(std::string_view style) override;
  void EndHorizontal() override;
  void BeginVertical(std::string_view style, float width) override;
  void EndVertical() override;
  void Space(float pixels) override;
  void Label(std::string_view text, float width, std::string_view style) override;
  void Box(std::string_view text, float width, float height, std::string_view style) override;
  bool Button(std::string_view text) override;
  bool Toggle(bool value, std::string_view text) override;
  float HorizontalSlider(float value, float min, float max) override;
  std::string TextField(std::string_view text, float width) override;
  int SelectionGrid(int selected, std::span<const std::string> names, int columns) override;
  void Box(GuiRect rect, std::string_view text, std::string_view style) override;
  void Label(GuiRect rect, std::string_view text, std::string_view style) override;
  float VerticalSlider(GuiRect rect, float value, float top, float bottom) override;
  GuiRect LastRect() const override { return lastRect_; }
  glm::vec2 PointerPosition() const override { return pointer_; }
  bool PrimaryButtonHeld() const override { return held_; }

 private:
  Call& Record(Kind kind, std::string_view text = {}, std::string_view style = {});
  const Answer* AnswerFor(Kind kind);

  std::vector<Call> calls_;
  std::map<std::pair<Kind, int>, Answer> answers_;
  std::map<Kind, int> counts_;
  std::vector<std::string> pressed_;
  const GuiSkin* skin_ = nullptr;
  glm::vec4 tint_{1.0f};
  GuiRect lastRect_;
  glm::vec2 pointer_{0.0f};
  bool held_ = false;
  int passes_ = 0;
};

}  // namespace tov
