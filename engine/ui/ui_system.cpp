/*
 * Lays out the scene's canvases and turns pointer input into button presses and clicks. Layout
 * walks each enabled canvas's tree with an explicit stack, and Emit appends quads, hit targets,
 * buttons and text bounds in drawing order. ButtonAt reads the targets backwards, so what was
 * emitted last is hit first. HandlePointer tests against the targets of the latest Layout, and the
 * pressed state it sets changes the tint and size that the next Layout gives.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <iterator>

#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_view.h"
#include "engine/ui/button.h"
#include "engine/ui/detail/canvas.h"
#include "engine/ui/detail/text_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tov {
namespace {

// The controls' hint sits in the top-left corner, above where the game's texts begin.
constexpr float cHintFontPixels = 14.0f;  // at a screen 720 pixels tall, more on larger ones

glm::vec4 Tinted(glm::vec4 color, float tint) { return {glm::vec3(color) * tint, color.a}; }

}  // namespace

UiSystem::UiSystem(const SceneView& scene, std::filesystem::path fontFile, std::function<std::string_view()> inputHint)
    : scene_(scene), fontFile_(std::move(fontFile)), inputHint_(std::move(inputHint)) {}
UiSystem::~UiSystem() = default;

Font& UiSystem::GetFont() {
  // Built at first use, so a UI without text or hint constructs no font.
  if (!font_) font_ = std::make_unique<Font>(fontFile_);
  return *font_;
}

void UiSystem::Collect() {
  canvases_.clear();
  scene_.VisitAll([this](GameObject& object) {
    for (Canvas* canvas : object.GetComponents<Canvas>()) canvases_.emplace_back(*canvas);
  });
  // Remembered so that Layout collects again only when the version differs.
  structureVersion_ = scene_.GetStructureVersion();
}

glm::vec2 UiSystem::ToScreen(glm::vec2 canvasPoint) const {
  // With scale 2 on a screen 1000 high, canvas point (10, 100) becomes (20, 800).
  return {canvasPoint.x * scale_, screenHeight_ - canvasPoint.y * scale_};
}

void UiSystem::Layout(glm::ivec2 screenSize) {
  if (scene_.GetStructureVersion() != structureVersion_) Collect();
  quads_.clear();
  targets_.clear();
  buttons_.clear();
  texts_.clear();
  const glm::vec2 screen(screenSize);
  screenHeight_ = screen.y;
  drawing_.clear();
  for (const Ref<Canvas>& canvas : canvases_) {
    if (canvas && canvas->IsActiveAndEnabled()) drawing_.push_back(canvas.Get());
  }
  // Ties keep the scene's order; the list is short, so an insertion sort does it in place
  // (a stable sort would take a buffer from the heap every frame).
  for (std::size_t i = 1; i < drawing_.size(); ++i) {
    for (std::size_t j = i; j > 0 && drawing_[j]->sortingOrder < drawing_[j - 1]->sortingOrder; --j)
      std::swap(drawing_[j], drawing_[j - 1]);
  }
  for (Canvas* canvas : drawing_) LayOutCanvas(*canvas, screen);
  for (PlacedButton& placed : buttons_) {
    Button* button = placed.button.Get();
    // Tested only after every canvas is laid out, as a later target may cover the button's centre.
    placed.pressable = button->interactable && ButtonAt((placed.min + placed.max) * 0.5f) == button;
  }
  // Comes last, so its quads follow those of every canvas; it adds no target and cannot catch the
  // pointer.
  EmitHint(screen);
}

// Works from the current fields, not the stored layout, and leaves out the shrinking of pressed
// buttons that LayOutCanvas applies.
UiRect UiSystem::PlaceNow(const RectTransform& element, glm::ivec2 screen) const {
  // The chain from the element up to its canvas, then placed top down.
  const GameObject* chain[64];
  std::size_t depth = 0;
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &element.GetGameObject(); o && depth < std::size(chain); o = o->Parent()) {
    if ((canvas = o->GetComponent<Canvas>())) break;
    chain[depth++] = o;
  }
  // Without a canvas above, one unit is one pixel; at scale 2 a 1080 x 1920 screen is 540 x 960
  // units.
  UiRect rect{{0.0f, 0.0f}, glm::vec2(screen)};
  if (canvas) rect.size /= canvas->ScaleFor(glm::vec2(screen));
  while (depth > 0) {
    if (const auto* transform = chain[--depth]->GetComponent<RectTransform>()) rect = transform->Place(rect);
  }
  return rect;
}

void UiSystem::LayOutCanvas(Canvas& canvas, glm::vec2 screen) {
  // Set before the walk, as Emit and ToScreen read it for this canvas.
  scale_ = canvas.ScaleFor(screen);
  const UiRect whole{{0.0f, 0.0f}, screen / scale_};
  GameObject& root = canvas.GetGameObject();
  stack_.clear();
  // Pushed last to first, so that the first child is popped first and its whole subtree is emitted
  // before the next sibling.
  for (std::size_t i = root.ChildCount(); i-- > 0;) stack_.push_back({&root.Child(i), whole, nullptr, 1.0f});
  while (!stack_.empty()) {
    Pending at = stack_.back();
    stack_.pop_back();
    GameObject& object = *at.object;
    // Drops the whole subtree, as its children are not pushed.
    if (!object.ActiveSelf()) continue;
    auto* transform = object.GetComponent<RectTransform>();
    UiRect rect = transform ? transform->Place(at.parent) : at.parent;
    if (transform) transform->SetLaidOut(rect);
    const UiRect reach = rect;  // a pressed button shrinks, but the pointer still has it
    if (auto* button = object.GetComponent<Button>(); button && button->Enabled()) {
      // Handed down to the children, so that a press on an image inside counts for the nearest
      // enabled button above it.
      at.button = button;
      if (button->IsPressed()) {
        at.tint *= button->pressedTint;
        const glm::vec2 center = rect.Center();
        // At 0.96 a width of 100 becomes 96 and the left edge moves in by 2.
        rect.size *= button->pressedScale;
        rect.min = center - rect.size * 0.5f;
      }
    }
    Emit(object, rect, reach, at);
    for (std::size_t i = object.ChildCount(); i-- > 0;) stack_.push_back({&object.Child(i), rect, at.button, at.tint});
  }
}

void UiSystem::Emit(GameObject& object, const UiRect& rect, const UiRect& reach, const Pending& at) {
  // Screen corners: canvas y grows upwards, the screen's downwards.
  const glm::vec2 topLeft = ToScreen({rect.min.x, rect.Max().y});
  const glm::vec2 bottomRight = ToScreen({rect.Max().x, rect.min.y});
  bool catches = false;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.ComponentAt(i);
    if (!component.Enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(&component)) {
      catches = catches || image->raycastTarget;
      UiQuad& quad = quads_.emplace_back();
      quad.min = topLeft;
      quad.max = bottomRight;
      quad.color = Tinted(image->color, at.tint);
      if (const Sprite* sprite = image->sprite.Get()) {
        quad.kind = UiQuad::Kind::Sprite;
        quad.texture = sprite->texture.get();
        quad.uv0 = {sprite->uv.x, sprite->uv.w};  // the top-left corner
        quad.uv1 = {sprite->uv.z, sprite->uv.y};
        if (image->preserveAspect && sprite->size.x > 0.0f && sprite->size.y > 0.0f) {
          const glm::vec2 room = bottomRight - topLeft;
          // The smaller ratio fits both sides: a 100 x 50 sprite in 200 x 200 becomes 200 x 100,
          // centred 50 down.
          const float fit = std::min(room.x / sprite->size.x, room.y / sprite->size.y);
          const glm::vec2 size = sprite->size * fit;
          quad.min = topLeft + (room - size) * 0.5f;
          quad.max = quad.min + size;
        }
      } else {
        quad.kind = UiQuad::Kind::Box;
        quad.radius = std::max(image->cornerRadius, 0.0f) * scale_;
        quad.outline = std::max(image->outlineWidth, 0.0f) * scale_;
        quad.outlineColor = Tinted(image->outlineColor, at.tint);
      }
    } else if (auto* text = dynamic_cast<Text*>(&component)) {
      const TextBounds bounds =
          LayOutText(GetFont(), text->text, TextLook::Of(*text), topLeft, bottomRight, scale_, at.tint, quads_);
      // The target count is taken before this object's own target is added, so targets from that
      // index on come with or after the text.
      if (!bounds.Empty()) texts_.push_back({Ref<Text>(*text), bounds.min, bounds.max, targets_.size()});
    }
  }
  const glm::vec2 reachMin = ToScreen({reach.min.x, reach.Max().y});
  const glm::vec2 reachMax = ToScreen({reach.Max().x, reach.min.y});
  Button* own = object.GetComponent<Button>();
  if (own && own->Enabled()) buttons_.push_back({Ref<Button>(*own), reachMin, reachMax});
  // A catching image outside any button still becomes a target, with no button, and so blocks what
  // lies beneath it.
  if (catches || (own && own->Enabled())) {
    Target& target = targets_.emplace_back();
    target.min = reachMin;
    target.max = reachMax;
    target.button = at.button ? Ref<Button>(*at.button) : Ref<Button>();
    target.object = Ref<GameObject>(object);
  }
}

void UiSystem::EmitHint(glm::vec2 screen) {
  const std::string_view hint = inputHint_();
  if (hint.empty()) return;
  // 14 pixels up to a height of 720, 28 at 1440.
  const float pixels = cHintFontPixels * std::max(1.0f, screen.y / 720.0f);
  TextLook look;
  look.fontSize = pixels;
  look.color = {1.0f, 1.0f, 1.0f, 0.95f};
  look.alignment = Text::Alignment::UpperLeft;
  const float margin = pixels * 0.6f;
  // Kept as an index: LayOutText appends to `quads_`, which may move its elements, so `backdrop`
  // is not used after that call.
  std::size_t first = quads_.size();
  UiQuad& backdrop = quads_.emplace_back();
  backdrop.color = {0.0f, 0.0f, 0.0f, 0.55f};
  backdrop.radius = margin;
  LayOutText(GetFont(), hint, look, {margin * 2.0f, margin * 2.0f}, screen - margin * 2.0f, 1.0f, 1.0f, quads_);
  glm::vec2 low(screen), high(0.0f);
  for (std::size_t i = first + 1; i < quads_.size(); ++i) {
    low = glm::min(low, quads_[i].min);
    high = glm::max(high, quads_[i].max);
  }
  if (quads_.size() == first + 1) {
    quads_.pop_back();
    return;
  }
  quads_[first].min = low - margin;
  quads_[first].max = high + margin;
}

Button* UiSystem::ButtonAt(glm::vec2 point) const {
  // The topmost target decides alone: one without a button ends the search with null.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    if (point.x >= it->min.x && point.x <= it->max.x && point.y >= it->min.y && point.y <= it->max.y)
      return it->button.Get();
  }
  return nullptr;
}

void UiSystem::Press(glm::vec2 point) {
  // Ends an earlier press without a click, so that at most one button is held.
  Release(point, false);
  Button* hit = ButtonAt(point);
  if (hit && hit->interactable && hit->IsActiveAndEnabled()) {
    pressed_ = Ref<Button>(*hit);
    hit->SetPressed(true);
  }
}

void UiSystem::Release(glm::vec2 point, bool click) {
  Button* pressed = pressed_.Get();
  // Cleared before the click is delivered, so that subscribers run with no button held.
  pressed_ = {};
  if (!pressed) return;
  pressed->SetPressed(false);
  if (click && ButtonAt(point) == pressed) pressed->Click();
}

void UiSystem::HandlePointer(const InputState& input) {
  const glm::vec2 at = input.pointerPosition;
  // Both in one frame: a quick tap when the pointer is up now, else a release and a new press.
  const bool tap = input.pointerPressedThisFrame && input.pointerReleasedThisFrame && !input.pointerDown;
  // Must precede Press, which would drop the old press without its click.
  if (input.pointerReleasedThisFrame && !tap) Release(at, true);
  if (input.pointerPressedThisFrame) Press(at);
  // With the pointer up, a held button is let go even if no release was reported this frame.
  if (tap || !input.pointerDown) {
    Release(at, true);
  } else if (Button* pressed = pressed_.Get()) {
    pressed->SetPressed(ButtonAt(at) == pressed);  // the pressed look only while over it
  }
}

}  // namespace tov
