#include "engine/ui/ui_components.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace tov {

void RegisterEngineComponents() {
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Text>("Text");
}

}  // namespace tov
