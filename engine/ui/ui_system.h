// The screen-space UI of the running scenes. Each frame, before drawing, it lays out every
// active canvas against the screen (engine/ui/detail/canvas.h, rect_transform.h) and lists the
// quads to draw in order: a canvas's objects depth first in scene order, each object's
// image below its text. In the input step it turns the pointer into clicks: a press picks
// the topmost element under the pointer in the layout the player last saw (an image with
// `raycastTarget`, or a button); if it belongs to a button (its own or an ancestor's), that
// button is pressed, and a release over the same button clicks it. Elements without a
// button catch the press, so nothing under a panel is pressed through it.
//
// GL-free: layout, hit-testing and text runs are tested without a GPU. The runtime owns
// one; steady-state frames allocate nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/ui_quad.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"

namespace tov {

class Button;
class Canvas;
class Font;
class GameObject;
class SceneView;
class Text;
struct InputState;

class UiSystem {
 public:
  // Lays out the canvases of `scene`; text is set in `fontFile` (loaded on first use), and
  // `inputHint` gives the platform's input hint in the current language.
  UiSystem(const SceneView& scene, std::filesystem::path fontFile, std::function<std::string_view()> inputHint);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The input step: presses, releases and clicks from this frame's pointer.
  void HandlePointer(const InputState& input);
  // Lays out every canvas on a screen of `screen` pixels and rebuilds Quads().
  void Layout(glm::ivec2 screen);
  const std::vector<UiQuad>& Quads() const { return quads_; }
  // Where `element` stands now on a screen of `screen` pixels (canvas units), laid out from
  // its canvas down without waiting for the frame's layout.
  UiRect PlaceNow(const RectTransform& element, glm::ivec2 screen) const;

  // A button as the last layout placed it, in screen pixels (origin top left).
  struct PlacedButton {
    Ref<Button> button;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // Interactable, and a press at its centre reaches it (no image that catches the
    // pointer lies above it there).
    bool pressable = false;
  };
  // The active, enabled buttons of the last layout, in drawing order.
  const std::vector<PlacedButton>& Buttons() const { return buttons_; }

  // A label's text as the last layout placed it: its lines' boxes, in screen pixels.
  struct PlacedText {
    Ref<Text> text;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    std::size_t targetsBelow = 0;  // how many of Targets() are drawn below it
  };
  // The labels of the last layout that show something, in drawing order.
  const std::vector<PlacedText>& Texts() const { return texts_; }

  // What the pointer can find: an image with `raycastTarget` or a button, in drawing
  // order (the later above), with the button it belongs to (its own or an ancestor's).
  struct Target {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    Ref<Button> button;  // none: the element only catches the pointer
    Ref<GameObject> object;
  };
  const std::vector<Target>& Targets() const { return targets_; }

  // The font of every label: assets/fonts/ui.otf, read on first use.
  Font& GetFont();
  // The font if a label has needed it yet, else nullptr.
  Font* LoadedFont() const { return font_.get(); }

 private:
  struct Pending {
    GameObject* object;
    UiRect parent;
    Button* button;  // the nearest button at or above the object
    float tint;
  };
  void Collect();
  void LayOutCanvas(Canvas& canvas, glm::vec2 screen);
  // `rect` is where the object is drawn, `reach` where the pointer finds it.
  void Emit(GameObject& object, const UiRect& rect, const UiRect& reach, const Pending& at);
  void EmitHint(glm::vec2 screen);
  Button* ButtonAt(glm::vec2 point) const;
  void Press(glm::vec2 point);
  // Lets the pressed button go; a click when `click` and `point` is over it.
  void Release(glm::vec2 point, bool click);
  glm::vec2 ToScreen(glm::vec2 canvasPoint) const;

  const SceneView& scene_;
  std::filesystem::path fontFile_;
  std::function<std::string_view()> inputHint_;
  std::unique_ptr<Font> font_;
  std::uint64_t structureVersion_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> drawing_;
  std::vector<Pending> stack_;
  std::vector<UiQuad> quads_;
  std::vector<Target> targets_;
  std::vector<PlacedButton> buttons_;
  std::vector<PlacedText> texts_;
  Ref<Button> pressed_;
  float scale_ = 1.0f;  // pixels per canvas unit of the canvas being laid out
  float screenHeight_ = 0.0f;
};

}  // namespace tov
