/*
 * Carries out the singleton template's search and its removal of duplicates on whichever runtime
 * is current when called.
 */
#include "src/core/singleton_behaviour.h"

#include "engine/runtime/runtime.h"

namespace tov::singleton_detail {

Component* FindActive(bool (*matches)(const Component&)) { return Runtime::Current().FindComponent(matches); }

void DestroyObjectOf(Component& duplicate) { Runtime::Current().Destroy(duplicate.GetGameObject()); }

}  // namespace tov::singleton_detail
