// Scripted clicks (an automation script's `click`): a target names the object whose button
// is clicked, by its path, or as `Type.field`, the object that the first component of Type
// on an active object refers to by that field. The runtime only hands the frame's targets
// on; a run that plays scripts installs this resolution on its runtime.
#pragma once

#include <string>
#include <vector>

namespace tov {

class Runtime;

// Clicks the button of each target in order. A target without an active button, or whose
// button is not interactable, is logged as a warning and added to `missed`.
void DeliverScriptedClicks(const Runtime& runtime, const std::vector<std::string>& targets,
                           std::vector<std::string>& missed);

// Makes `runtime` deliver its scripted clicks through DeliverScriptedClicks.
void InstallScriptedClicks(Runtime& runtime);

}  // namespace tov
