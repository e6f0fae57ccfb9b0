/*
 * Turns widget calls into Dear ImGui calls, laid out in a bare full-screen host window that
 * BeginPass opens and EndPass closes and renders. A stack of open groups holds the layout
 * direction and right edge; Place consults it before a layout widget is emitted, and Window raises
 * the stack's base so that its content ignores the groups around it. Named styles are painted
 * straight onto ImGui's draw list, while interactive widgets keep ImGui's own look under the tint.
 * Widget ids come from a counter restarted each pass, so they stay stable as long as the sequence
 * of calls does.
 */
#include "engine/gui/imgui_gui.h"

#include <GLES3/gl3.h>
#define IMGUI_DEFINE_MATH_OPERATORS
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/assets/asset_context.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace tov {
namespace {

// The host spans the whole screen, so a click on it must not raise it above the panels, where it
// would take their input.
constexpr ImGuiWindowFlags cHostFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;

ImVec4 ToIm(glm::vec4 c) { return {c.r, c.g, c.b, c.a}; }
ImU32 ToU32(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ToIm(c)); }
// ImGui carries a texture as an opaque id, from which its OpenGL renderer reads the GL name back.
ImTextureID TextureId(const Texture& texture) {
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.GlHandle()));
}

class ImGuiGui final : public Gui {
 public:
  ImGuiGui(Platform& platform, std::function<void()> shutdown) : platform_(platform), shutdown_(std::move(shutdown)) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window positions belong to the panels' fields
    ImGui::StyleColorsDark();
    ImGui_ImplOpenGL3_Init("#version 300 es");
  }

  ~ImGuiGui() override {
    // The order matters: the platform backend and the renderer both release state held in the
    // ImGui context, so the context goes last.
    if (shutdown_) shutdown_();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
  }

  void BeginPass(glm::vec2 screen, const InputState& input, float deltaTime, AssetContext& assets) override {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
    // ImGui requires a positive time step, so a frame of 0 seconds is passed as 0.001.
    io.DeltaTime = std::max(deltaTime, 1.0f / 1000.0f);
    assets_ = &assets;
    io.MousePos = ImVec2(input.pointerPosition.x, input.pointerPosition.y);
    io.MouseDown[0] = input.pointerDown;
    // Tint and skin do not carry over: a panel has to set them again in each pass. This also drops
    // the raw skin pointer from the pass before.
    tint_ = glm::vec4(1.0f);
    skin_ = nullptr;
    frames_.clear();
    windowBase_ = 0;
    widget_ = 0;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Without padding the host's content starts at pixel (0, 0), so layout outside any window
    // begins at the screen's corner. Begin reads the padding, so it is popped right after and
    // panel windows keep the normal one.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::Begin("##screen", nullptr, cHostFlags);
    ImGui::PopStyleVar();
  }

  void EndPass() override {
    ImGui::End();
    ImGui::Render();
    // ImGui's renderer draws into whichever framebuffer is bound, so the screen's is bound first.
    glBindFramebuffer(GL_FRAMEBUFFER, platform_.ScreenFramebuffer());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }

  void SetSkin(const GuiSkin* skin) override { skin_ = skin; }
  void SetColor(glm::vec4 color) override { tint_ = color; }
  glm::vec4 Color() const override { return tint_; }

  GuiRect Window(int id, GuiRect rect, const std::function<void(int)>& content, std::string_view title) override {
    // The reference stays valid even if the content opens another window, since inserting into a
    // std::map moves no entries.
    WindowState& state = windows_[id];
    // The caller's rectangle wins only when it changed; otherwise a drag in progress would
    // be undone every pass.
    if (!state.shown || !(state.rect == rect)) {
      ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
      ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    }
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    // The flags are needed before the content runs, so this uses what the content asked for in the
    // previous pass; a new window becomes draggable from its second pass.
    if (!state.draggable) flags |= ImGuiWindowFlags_NoMove;
    // ImGui hides what follows "##" but includes it in the window's identity, so two windows with
    // the same title stay apart.
    const std::string name = std::string(title) + "##window" + std::to_string(id);
    // The window's layout starts afresh; the groups around it wait until it ends.
    const std::size_t outerBase = windowBase_;
    windowBase_ = frames_.size();
    ImGui::Begin(name.c_str(), nullptr, flags);
    dragRequested_ = false;
    content(id);
    state.draggable = dragRequested_;
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    ImGui::End();
    frames_.resize(windowBase_);
    windowBase_ = outerBase;
    state.shown = true;
    // Stores where ImGui left the window. A caller that passes this result back compares equal
    // next time and the drag stands; one that keeps passing its old rectangle moves the window
    // back.
    state.rect = {pos.x, pos.y, size.x, size.y};
    return state.rect;
  }

  void DragWindow() override { dragRequested_ = true; }

  void BeginArea(GuiRect rect) override {
    ImGui::SetCursorScreenPos(Origin() + ImVec2(rect.x, rect.y));
    ImGui::BeginChild(static_cast<ImGuiID>(0x41524541u + ++widget_), ImVec2(rect.width, rect.height), false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
    // The right edge is kept in screen coordinates, as in the other frames: an area whose content
    // starts at x 100 with width 200 ends at 300.
    frames_.push_back({false, true, ImGui::GetCursorScreenPos().x + rect.width, false});
  }

  void EndArea() override {
    frames_.pop_back();
    ImGui::EndChild();
  }

  void BeginHorizontal(std::string_view) override {
    // Place runs before the new frame is pushed, so the group as a whole is positioned as one
    // widget of the group around it.
    Place();
    ImGui::BeginGroup();
    frames_.push_back({true, true, Limit(), false});
  }

  void EndHorizontal() override {
    frames_.pop_back();
    ImGui::EndGroup();
  }

  void BeginVertical(std::string_view style, float width) override {
    Place();
    const GuiStyle* s = Style(style);
    // A draw list's channels cannot be split again while split, so a styled group nested in one
    // that has a background draws none of its own.
    const bool background = s && s->background.a > 0.0f && !splitting_;
    if (background) {
      // The background's height is known only once the group ends, yet it must lie beneath the
      // content. The content therefore goes to channel 1, and EndVertical fills channel 0 before
      // merging them in order.
      ImGui::GetWindowDrawList()->ChannelsSplit(2);
      ImGui::GetWindowDrawList()->ChannelsSetCurrent(1);
      splitting_ = true;
    }
    const float left = ImGui::GetCursorScreenPos().x;
    ImGui::BeginGroup();
    const float limit = width == cAuto ? Limit() : left + width;
    frames_.push_back({false, true, limit, background});
    if (background) backgroundColor_ = s->background;
  }

  void EndVertical() override {
    const Frame frame = frames_.back();
    frames_.pop_back();
    ImGui::EndGroup();
    if (frame.background) {
      ImDrawList* list = ImGui::GetWindowDrawList();
      list->ChannelsSetCurrent(0);
      const ImVec2 min = ImGui::GetItemRectMin();
      // The fill reaches the group's right limit, not just its widest widget. Content from (100,
      // 50) down to y 90 with a limit of 300 is filled from (96, 46) to (304, 94).
      const ImVec2 max(frame.limit, ImGui::GetItemRectMax().y);
      list->AddRectFilled(min - ImVec2(4, 4), max + ImVec2(4, 4), ToU32(backgroundColor_ * tint_), 4.0f);
      list->ChannelsMerge();
      splitting_ = false;
    }
  }

  void Space(float pixels) override {
    Place();
    if (frames_.size() > windowBase_ && frames_.back().horizontal) {
      ImGui::Dummy(ImVec2(pixels, 0.0f));
    } else {
      ImGui::Dummy(ImVec2(0.0f, pixels));
    }
  }

  void Label(std::string_view text, float width, std::string_view style) override {
    Place();
    const GuiStyle* s = Style(style);
    const std::string& shown = Printable(text);
    const ImVec2 textSize = ImGui::CalcTextSize(shown.c_str());
    // A style with a height stretches across the row unless a width is given: with 300 pixels
    // left, the built-in "HR" becomes a 300 by 2 rule. Other labels are as wide as their text.
    const float w = width != cAuto ? width : (s && s->height > 0.0f ? Available() : textSize.x);
    const float h = s && s->height > 0.0f ? s->height : ImGui::GetTextLineHeight();
    const ImVec2 min = ImGui::GetCursorScreenPos();
    // Dummy reserves the space and becomes the item LastRect reports; the drawing that follows
    // adds no item.
    ImGui::Dummy(ImVec2(w, h));
    DrawStyled(min, min + ImVec2(w, h), s, shown);
  }

  void Box(std::string_view text, float width, float height, std::string_view style) override {
    Place();
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, height));
    DrawStyled(min, min + ImVec2(width, height), Style(style), Printable(text));
  }

  bool Button(std::string_view text) override {
    Place();
    Tinted tint(tint_);
    // The counter serves as the id scope, so two buttons with the same text do not share their
    // pressed state.
    ImGui::PushID(static_cast<int>(++widget_));
    const bool pressed = ImGui::Button(CString(text));
    ImGui::PopID();
    return pressed;
  }

  bool Toggle(bool value, std::string_view text) override {
    Place();
    Tinted tint(tint_);
    ImGui::PushID(static_cast<int>(++widget_));
    ImGui::Checkbox(CString(text), &value);
    ImGui::PopID();
    return value;
  }

  float HorizontalSlider(float value, float min, float max) override {
    Place();
    Tinted tint(tint_);
    ImGui::PushID(static_cast<int>(++widget_));
    // A used-up row can leave zero or less, and ImGui reads a negative width as an offset from the
    // right edge, hence the floor of 20 pixels.
    ImGui::SetNextItemWidth(std::max(Available(), 20.0f));
    ImGui::SliderFloat("##slider", &value, min, max, "");
    ImGui::PopID();
    return value;
  }

  std::string TextField(std::string_view text, float width) override {
    Place();
    Tinted tint(tint_);
    field_.assign(text);
    ImGui::PushID(static_cast<int>(++widget_));
    ImGui::SetNextItemWidth(width == cAuto ? std::max(Available(), 20.0f) : width);
    ImGui::InputText("##field", &field_);
    ImGui::PopID();
    return field_;
  }

  int SelectionGrid(int selected, std::span<const std::string> names, int columns) override {
    Place();
    Tinted tint(tint_);
    const int n = static_cast<int>(names.size());
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Only the gaps between cells are subtracted: 300 pixels, 4 columns and a spacing of 8 give
    // (300 - 24) / 4 = 69 per cell. The column count must be at least 1, as it divides here and
    // below.
    const float cell = (Available() - spacing * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    ImGui::PushID(static_cast<int>(++widget_));
    ImGui::BeginGroup();
    for (int i = 0; i < n; ++i) {
      if (i % columns != 0) ImGui::SameLine();
      if (ImGui::Selectable(names[static_cast<std::size_t>(i)].c_str(), selected == i, 0, ImVec2(cell, 0.0f)))
        selected = i;
    }
    ImGui::EndGroup();
    ImGui::PopID();
    return selected;
  }

  void Box(GuiRect rect, std::string_view text, std::string_view style) override {
    // Painted without an ImGui item, so it neither moves the layout cursor nor changes LastRect.
    const ImVec2 min = Origin() + ImVec2(rect.x, rect.y);
    DrawStyled(min, min + ImVec2(rect.width, rect.height), Style(style), Printable(text));
  }

  void Label(GuiRect rect, std::string_view text, std::string_view style) override { Box(rect, text, style); }

  float VerticalSlider(GuiRect rect, float value, float top, float bottom) override {
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(Origin() + ImVec2(rect.x, rect.y));
    Tinted tint(tint_);
    ImGui::PushID(static_cast<int>(++widget_));
    // ImGui takes the lower end first, so bottom is passed before top. The cursor is put back
    // afterwards so that the layout continues where it was.
    ImGui::VSliderFloat("##vslider", ImVec2(rect.width, rect.height), &value, bottom, top, "");
    ImGui::PopID();
    ImGui::SetCursorScreenPos(cursor);
    return value;
  }

  GuiRect LastRect() const override {
    // ImGui reports screen coordinates; subtracting the current window's origin gives the ones
    // absolute widgets take, so a result can be passed straight to Box.
    const ImVec2 min = ImGui::GetItemRectMin() - Origin();
    const ImVec2 size = ImGui::GetItemRectSize();
    return {min.x, min.y, size.x, size.y};
  }

  glm::vec2 PointerPosition() const override {
    const ImVec2 p = ImGui::GetIO().MousePos - Origin();
    return {p.x, p.y};
  }

  bool PrimaryButtonHeld() const override { return ImGui::GetIO().MouseDown[0]; }

 private:
  // One open layout group: its direction, whether it holds a widget yet, its right edge.
  struct Frame {
    bool horizontal;
    bool first;
    float limit;
    bool background;
  };
  struct WindowState {
    GuiRect rect;
    bool shown = false;
    bool draggable = false;
  };
  // The global tint over the colours widgets are drawn with.
  class Tinted {
   public:
    explicit Tinted(glm::vec4 tint) {
      // White pushes nothing and leaves count_ at 0, so the destructor pops exactly what was
      // pushed in either case.
      if (tint == glm::vec4(1.0f)) return;
      const ImGuiStyle& style = ImGui::GetStyle();
      for (ImGuiCol col : {ImGuiCol_Text, ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive,
                           ImGuiCol_SliderGrab, ImGuiCol_SliderGrabActive, ImGuiCol_Button, ImGuiCol_ButtonHovered,
                           ImGuiCol_ButtonActive, ImGuiCol_CheckMark}) {
        const ImVec4 c = style.Colors[col];
        ImGui::PushStyleColor(col, ImVec4(c.x * tint.r, c.y * tint.g, c.z * tint.b, c.w * tint.a));
        ++count_;
      }
    }
    ~Tinted() { ImGui::PopStyleColor(count_); }
    Tinted(const Tinted&) = delete;
    Tinted& operator=(const Tinted&) = delete;

   private:
    int count_ = 0;
  };

  static ImVec2 Origin() { return ImGui::GetWindowPos(); }

  // Layout widgets in a horizontal group sit beside the one before.
  void Place() {
    // Frames below the base belong outside the current window; with no group of its own, ImGui's
    // default top-to-bottom flow applies.
    if (frames_.size() <= windowBase_) return;
    Frame& frame = frames_.back();
    // The first widget of a row must not call SameLine, or it would join whatever came before the
    // group.
    if (frame.horizontal && !frame.first) ImGui::SameLine();
    frame.first = false;
  }

  float Limit() const {
    if (frames_.size() > windowBase_) return frames_.back().limit;
    return ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  }

  // What is left of the current row.
  float Available() const { return Limit() - ImGui::GetCursorScreenPos().x; }

  // The skin's style, else the built-in look of the styles panels ask for.
  const GuiStyle* Style(std::string_view name) const {
    if (name.empty()) return nullptr;
    // The skin wins, and the built-ins fill in for names it lacks, so a skin without "HR" still
    // gets a rule.
    if (const GuiStyle* style = skin_ ? skin_->Find(name) : nullptr) return style;
    static const GuiStyle cBox{{0.06f, 0.07f, 0.09f, 0.85f}, glm::vec4(1.0f), 0.0f, {}};
    static const GuiStyle cRule{{1.0f, 1.0f, 1.0f, 0.45f}, glm::vec4(1.0f), 2.0f, {}};
    static const GuiStyle cChip{glm::vec4(1.0f), glm::vec4(1.0f), 14.0f, {}};
    if (name == "box") return &cBox;
    if (name == "HR") return &cRule;
    if (name == "ColorChip") return &cChip;
    return nullptr;
  }

  // `text` with a terminating zero, in a buffer that keeps its capacity (valid until the
  // next call).
  const char* CString(std::string_view text) {
    scratch_.assign(text);
    return scratch_.c_str();
  }

  // The same, with tabs as spaces: ImGui draws no tabs.
  const std::string& Printable(std::string_view text) {
    // CString uses this buffer too, so a call to either one overwrites the other's result.
    scratch_.clear();
    for (char c : text) {
      if (c == '\t') {
        scratch_ += "    ";
      } else {
        scratch_ += c;
      }
    }
    return scratch_;
  }

  void DrawStyled(ImVec2 min, ImVec2 max, const GuiStyle* style, const std::string& text) const {
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (style && style->background.a > 0.0f) list->AddRectFilled(min, max, ToU32(style->background * tint_));
    // Only a style with a skin set can have an image; it covers the background and lies under the
    // text. The v coordinate runs from 1 at the top to 0 at the bottom, which turns a texture
    // stored bottom row first upright.
    if (const Texture* image = style && skin_ ? skin_->Image(*assets_, *style) : nullptr)
      list->AddImage(TextureId(*image), min, max, ImVec2(0, 1), ImVec2(1, 0), ToU32(tint_));
    if (!text.empty()) {
      const glm::vec4 color = (style ? style->text : ToGlm(ImGui::GetStyle().Colors[ImGuiCol_Text])) * tint_;
      const ImVec4 clip(min.x, min.y, max.x, max.y);
      // A null font and size 0 select the current ones; the clip rectangle cuts off text that
      // would run past the box.
      list->AddText(nullptr, 0.0f, min, ToU32(color), text.c_str(), nullptr, 0.0f, &clip);
    }
  }

  static glm::vec4 ToGlm(ImVec4 c) { return {c.x, c.y, c.z, c.w}; }

  Platform& platform_;
  std::function<void()> shutdown_;
  const GuiSkin* skin_ = nullptr;
  AssetContext* assets_ = nullptr;  // this pass's
  glm::vec4 tint_{1.0f};
  glm::vec4 backgroundColor_{0.0f};
  std::vector<Frame> frames_;
  std::size_t windowBase_ = 0;  // frames_ below this belong to the layout around the current window
  std::map<int, WindowState> windows_;
  unsigned widget_ = 0;
  bool dragRequested_ = false;
  bool splitting_ = false;
  std::string scratch_;
  std::string field_;
};

}  // namespace

std::unique_ptr<Gui> CreateImGuiGui(Platform& platform, std::function<void()> shutdown) {
  return std::make_unique<ImGuiGui>(platform, std::move(shutdown));
}

}  // namespace tov
