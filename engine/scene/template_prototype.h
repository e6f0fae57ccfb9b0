// A template file built once and copied for each instance: the title makes 686 portraits
// from one, and reading the fields again for each (names, paths, asset look-ups, references
// resolved by path) cost most of the wall's building. A copy is the tree reading the file
// again would make: the same objects, activity and transforms, components made in the same
// order with the fields the file sets (the others keep their defaults), and references
// within the tree pointed at the copy's own objects and components.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "engine/assets/asset_context.h"
#include "engine/scene/detail/object_host.h"

namespace tov {

class Component;
class CopyCounterparts;
class GameObject;
class Trackable;

class TemplatePrototype {
 public:
  // Reads and builds `file` for `host`; throws SceneFileError naming the file, the object
  // and the field, as SceneBuilder does.
  TemplatePrototype(ObjectHost& host, AssetContext& assets, const std::filesystem::path& file);
  ~TemplatePrototype();
  TemplatePrototype(const TemplatePrototype&) = delete;
  TemplatePrototype& operator=(const TemplatePrototype&) = delete;

  // A detached copy of the built tree, ready to attach.
  std::unique_ptr<GameObject> Copy() const;

 private:
  // Notes, depth first in build order, what `object` (read from `json`) and its subtree hold.
  void Index(const GameObject& object, const nlohmann::json& json);
  std::unique_ptr<GameObject> CopyObject(const GameObject& original, GameObject* parent, CopyCounterparts& counterparts,
                                         std::size_t& next, std::vector<Component*>& components) const;

  ObjectHost& host_;
  std::unique_ptr<GameObject> original_;
  // Per component, in build order: per declared field, the original's, or nullptr where the
  // file left it out.
  std::vector<std::vector<const void*>> fieldSources_;
  // Every object and component of the original, by address, with its place in build order.
  std::vector<std::pair<const Trackable*, std::size_t>> byAddress_;
};

}  // namespace tov
