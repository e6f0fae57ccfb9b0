// Calling a component's hook so that what it throws is logged with its object and
// component and the frame goes on.
#pragma once

#include <exception>

namespace tov {

class Component;

// Logs "HOOK of TYPE on "PATH" threw: WHAT".
void ReportHookFailure(Component& component, const char* hookName, const char* what);

// Runs `call`, a hook of `component`; false when it threw (logged).
template <class F>
bool CallHookWith(Component& component, const char* hookName, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    ReportHookFailure(component, hookName, e.what());
  } catch (...) {
    ReportHookFailure(component, hookName, "a non-standard exception");
  }
  return false;
}

}  // namespace tov
