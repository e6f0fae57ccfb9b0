/*
 * Resolves each target to an object, trying it as a path before reading it as `Type.field`, and
 * presses the button found there. Resolution happens just before each click, so a click that
 * changes the scene affects how later targets resolve. A miss does not stop the loop; it is left
 * to the caller to act on the list.
 */
#include "engine/automation/scripted_clicks.h"

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"

namespace tov {
namespace {

// `Type.field`: the object that the first component of Type on an active object refers to.
GameObject* ObjectByField(const Runtime& runtime, const std::string& target) {
  const std::size_t dot = target.find('.');
  // Splits at the first dot: "Menu.play" looks up type "Menu" and field "play". Without a dot the
  // type stays null and the search ends here.
  const ComponentType* type = dot == std::string::npos ? nullptr : ComponentRegistry::Find(target.substr(0, dot));
  if (!type) return nullptr;
  const std::string field = target.substr(dot + 1);
  GameObject* object = nullptr;
  bool found = false;
  runtime.VisitAll([&](GameObject& o) {
    // VisitAll is not stopped early; once found is set, the remaining visits return at once and
    // keep the first match.
    if (found || !o.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < o.ComponentCount() && !found; ++i) {
      Component& c = o.ComponentAt(i);
      // The type is compared first, so findReference gets only components of its own type.
      found = &c.Type() == type && type->findReference(c, field, object);
    }
  });
  return object;
}

}  // namespace

void DeliverScriptedClicks(const Runtime& runtime, const std::vector<std::string>& targets,
                           std::vector<std::string>& missed) {
  for (const std::string& target : targets) {
    GameObject* object = runtime.Find(target);
    if (!object) object = ObjectByField(runtime, target);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) {
      Log::Warning("click on \"" + target + "\": no active button there");
      missed.push_back(target);
    } else if (!button->Click()) {
      Log::Warning("click on \"" + target + "\": the button is not interactable");
      missed.push_back(target);
    }
  }
}

void InstallScriptedClicks(Runtime& runtime) { runtime.SetScriptedClickHandler(DeliverScriptedClicks); }

}  // namespace tov
