/*
 * Keeps a list of the widgets drawn in a pass and plays back scripted results. A widget method
 * first appends a Call through Record; those that return a value then ask AnswerFor for a scripted
 * one and otherwise fall back to their input. The list and the per-kind counters restart together
 * at BeginPass, while answers and pressed captions carry over from pass to pass. An answer of the
 * wrong type for its widget makes std::get throw std::bad_variant_access.
 */
#include "engine/gui/recording_gui.h"

#include <algorithm>

#include "engine/input/input.h"

namespace tov {

std::vector<RecordingGui::Call> RecordingGui::CallsOf(Kind kind) const {
  std::vector<Call> found;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found), [&](const Call& c) { return c.kind == kind; });
  return found;
}

std::vector<std::string> RecordingGui::LabelTexts() const {
  std::vector<std::string> texts;
  for (const Call& c : calls_) {
    if (c.kind == Kind::Label || c.kind == Kind::AbsoluteLabel) texts.push_back(c.text);
  }
  return texts;
}

// The counters must go with the list, or the next pass's first slider would look up ordinal 1 or
// later instead of 0.
void RecordingGui::ClearCalls() {
  calls_.clear();
  counts_.clear();
}

// Overwrites the pointer, so SetPointer takes effect only when called after this.
void RecordingGui::BeginPass(glm::vec2, const InputState& input, float, AssetContext&) {
  ClearCalls();
  tint_ = glm::vec4(1.0f);
  pointer_ = input.pointerPosition;
  held_ = input.pointerDown;
  ++passes_;
}

// The initialiser follows the field order of Call. The returned reference lasts only until the
// next Record, which may reallocate the list.
RecordingGui::Call& RecordingGui::Record(Kind kind, std::string_view text, std::string_view style) {
  Call call{kind, std::string(text), std::string(style), {}, cAuto, 0.0f, 0.0f, 0.0f, 0, {}, tint_};
  calls_.push_back(std::move(call));
  return calls_.back();
}

// Call exactly once per answerable widget, even if no answer is set: each call uses up an ordinal.
// The third slider finds the count at 2, looks up {Slider, 2} and leaves 3.
const RecordingGui::Answer* RecordingGui::AnswerFor(Kind kind) {
  const int ordinal = counts_[kind]++;
  auto it = answers_.find({kind, ordinal});
  return it == answers_.end() ? nullptr : &it->second;
}

GuiRect RecordingGui::Window(int id, GuiRect rect, const std::function<void(int)>& content, std::string_view title) {
  Record(Kind::Window, title).rect = rect;
  // Taken before the content runs, so an outer window gets ordinal 0 and one nested in it gets 1.
  const Answer* answer = AnswerFor(Kind::Window);
  content(id);
  return answer ? std::get<GuiRect>(*answer) : rect;
}

void RecordingGui::DragWindow() { Record(Kind::DragWindow); }
void RecordingGui::BeginArea(GuiRect rect) { Record(Kind::BeginArea).rect = rect; }
void RecordingGui::EndArea() { Record(Kind::EndArea); }
void RecordingGui::BeginHorizontal(std::string_view style) { Record(Kind::BeginHorizontal, {}, style); }
void RecordingGui::EndHorizontal() { Record(Kind::EndHorizontal); }
void RecordingGui::BeginVertical(std::string_view style, float width) {
  Record(Kind::BeginVertical, {}, style).width = width;
}
void RecordingGui::EndVertical() { Record(Kind::EndVertical); }
void RecordingGui::Space(float pixels) { Record(Kind::Space).value = pixels; }

void RecordingGui::Label(std::string_view text, float width, std::string_view style) {
  Record(Kind::Label, text, style).width = width;
}

void RecordingGui::Box(std::string_view text, float width, float height, std::string_view style) {
  Call& call = Record(Kind::Box, text, style);
  // A layout box has no position of its own, so x and y stay zero.
  call.rect = {0.0f, 0.0f, width, height};
  call.width = width;
}

bool RecordingGui::Button(std::string_view text) {
  Record(Kind::Button, text);
  const Answer* answer = AnswerFor(Kind::Button);
  // A scripted answer wins over PressButton, so false here silences a caption listed as pressed.
  if (answer) return std::get<bool>(*answer);
  return std::find(pressed_.begin(), pressed_.end(), text) != pressed_.end();
}

bool RecordingGui::Toggle(bool value, std::string_view text) {
  Record(Kind::Toggle, text).value = value ? 1.0f : 0.0f;
  const Answer* answer = AnswerFor(Kind::Toggle);
  return answer ? std::get<bool>(*answer) : value;
}

float RecordingGui::HorizontalSlider(float value, float min, float max) {
  Call& call = Record(Kind::Slider);
  call.value = value;
  call.min = min;
  call.max = max;
  const Answer* answer = AnswerFor(Kind::Slider);
  return answer ? std::get<float>(*answer) : value;
}

std::string RecordingGui::TextField(std::string_view text, float width) {
  Record(Kind::TextField, text).width = width;
  const Answer* answer = AnswerFor(Kind::TextField);
  return answer ? std::get<std::string>(*answer) : std::string(text);
}

int RecordingGui::SelectionGrid(int selected, std::span<const std::string> names, int columns) {
  Call& call = Record(Kind::SelectionGrid);
  call.value = static_cast<float>(selected);
  call.columns = columns;
  call.names.assign(names.begin(), names.end());
  const Answer* answer = AnswerFor(Kind::SelectionGrid);
  return answer ? std::get<int>(*answer) : selected;
}

void RecordingGui::Box(GuiRect rect, std::string_view text, std::string_view style) {
  Record(Kind::AbsoluteBox, text, style).rect = rect;
}

void RecordingGui::Label(GuiRect rect, std::string_view text, std::string_view style) {
  Record(Kind::AbsoluteLabel, text, style).rect = rect;
}

float RecordingGui::VerticalSlider(GuiRect rect, float value, float top, float bottom) {
  Call& call = Record(Kind::VerticalSlider);
  call.rect = rect;
  call.value = value;
  // The ends are stored as given, not sorted, so min may exceed max.
  call.min = top;
  call.max = bottom;
  const Answer* answer = AnswerFor(Kind::VerticalSlider);
  return answer ? std::get<float>(*answer) : value;
}

}  // namespace tov
