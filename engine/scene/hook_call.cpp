/*
 * Turns an exception caught by CallHookWith into one error log entry that names the hook, the
 * component's type and the object's path.
 */
#include "engine/scene/hook_call.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace tov {

void ReportHookFailure(Component& component, const char* hookName, const char* what) {
  Log::Error(std::string(hookName) + " of " + component.Type().name + " on \"" + component.GetGameObject().Path() +
             "\" threw: " + what);
}

}  // namespace tov
