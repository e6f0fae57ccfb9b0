#include "engine/scene/ref.h"

#include <unordered_set>

namespace tov::detail {

const std::string* InternReferenceOrigin(const std::string& origin) {
  // Set elements never move, and there are as many as the scene files declare references.
  static std::unordered_set<std::string> origins;
  return &*origins.insert(origin).first;
}

void ThrowDeadReference(const std::string* origin, bool wasSet) {
  const std::string what = wasSet ? "refers to an object or component that was destroyed" : "refers to nothing (null)";
  throw DeadReferenceError(origin ? *origin + " " + what : "a reference that " + what + " was followed");
}

}  // namespace tov::detail
