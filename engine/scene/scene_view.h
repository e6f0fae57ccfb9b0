// The scene graph as the systems that draw and lay it out see it: a walk over every live
// object and a version that changes with its structure, so per-frame lists know when to
// rebuild. The runtime implements it.
#pragma once

#include <cstdint>
#include <functional>

namespace tov {

class GameObject;

class SceneView {
 public:
  // Every live object, persistent ones first, depth first in order.
  virtual void VisitAll(const std::function<void(GameObject&)>& visit) const = 0;
  // Changes whenever objects or components are added, removed or moved (not when they
  // are enabled or disabled).
  virtual std::uint64_t GetStructureVersion() const = 0;

 protected:
  ~SceneView() = default;
};

}  // namespace tov
