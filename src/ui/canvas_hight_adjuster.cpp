#include "src/ui/canvas_hight_adjuster.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"

namespace tov {

void CanvasHightAdjuster::Start() {
  GameObject& object = GetGameObject();
  rectTransform = object.GetComponent<RectTransform>();
  if (!rectTransform) {
    Log::Error("CanvasHightAdjuster on \"" + object.Path() + "\": the object has no RectTransform to adjust");
    return;
  }
  Runtime& runtime = object.GetRuntime();
  const glm::ivec2 screen = runtime.GetPlatform().ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return;  // a minimised window has no proportions
  // Floating point first: the proportion of two integers is not an integer division.
  const float ratio = static_cast<float>(screen.y) / static_cast<float>(screen.x);
  // Before the first frame no layout has placed the element yet: place it now.
  const float width = runtime.GetUi().PlaceNow(*rectTransform, screen).size.x;
  rectTransform->sizeDelta = {width, width * ratio};
}

}  // namespace tov
