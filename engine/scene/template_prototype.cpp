/*
 * Builds a template's tree from its file once, then makes copies of it without going back to the
 * file. Index and CopyObject walk the tree in the same order, an object, its components, then its
 * children, and the running number pairs an original with its counterpart. A change to one walk
 * therefore has to be made in the other. Copy creates all objects and components first and has the
 * fields copied afterwards.
 */
#include "engine/scene/template_prototype.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/detail/field_copy.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_builder.h"

namespace tov {

TemplatePrototype::TemplatePrototype(ObjectHost& host, AssetContext& assets, const std::filesystem::path& file)
    : host_(host) {
  const nlohmann::json root = SceneBuilder::ReadJsonFile(file, FileKind::Template);
  SceneBuilder builder(host, assets);
  original_ = builder.BuildTemplateFromJson(root, file.string());
  // The builder accepted the file, so its shape is the tree's.
  Index(*original_, root.at("object"));
  // Has to wait until Index is done, because Index numbers entries by the length of the list.
  // Sorting moves the pairs, but each keeps its number.
  std::sort(byAddress_.begin(), byAddress_.end());
}

TemplatePrototype::~TemplatePrototype() = default;

void TemplatePrototype::Index(const GameObject& object, const nlohmann::json& json) {
  // A root with two components and one child gives the root 0, its components 1 and 2, and the
  // child 3.
  byAddress_.emplace_back(&object, byAddress_.size());
  const auto components = json.find("components");
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    const Component& component = *object.components_[i];
    byAddress_.emplace_back(&component, byAddress_.size());
    // An object without a "components" key has no components, so the loop does not run and the
    // missing entry is not followed.
    const nlohmann::json& entry = (*components)[i];
    const auto fields = entry.find("fields");
    component.type_->recordFieldSources(component, fields == entry.end() ? nullptr : &*fields,
                                        fieldSources_.emplace_back());
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) Index(*object.children_[i], json.at("children")[i]);
}

std::unique_ptr<GameObject> TemplatePrototype::Copy() const {
  CopyCounterparts counterparts(byAddress_);
  std::size_t next = 0;
  // Filled in the order in which Index filled fieldSources_, so the same position in both means
  // the same component.
  std::vector<Component*> components;
  components.reserve(fieldSources_.size());
  std::unique_ptr<GameObject> copy = CopyObject(*original_, nullptr, counterparts, next, components);
  // Once every counterpart exists: a reference may point at an object built after its own.
  for (std::size_t i = 0; i < components.size(); ++i)
    components[i]->type_->copyFields(*components[i], fieldSources_[i], counterparts);
  return copy;
}

std::unique_ptr<GameObject> TemplatePrototype::CopyObject(const GameObject& original, GameObject* parent,
                                                          CopyCounterparts& counterparts, std::size_t& next,
                                                          std::vector<Component*>& components) const {
  auto object = std::make_unique<GameObject>(host_, original.name_);
  object->parent_ = parent;
  object->activeSelf_ = original.activeSelf_;
  object->transform = original.transform;
  // The number is passed by reference through the recursion, so a child carries on where its
  // parent's components or the previous child's tree stopped.
  counterparts.Set(next++, *object);
  object->components_.reserve(original.components_.size());
  for (const auto& from : original.components_) {
    std::unique_ptr<Component> component = from->type_->create();
    component->gameObject_ = object.get();
    component->type_ = from->type_;
    component->enabled_ = from->enabled_;
    counterparts.Set(next++, *component);
    components.push_back(component.get());
    object->components_.push_back(std::move(component));
  }
  object->children_.reserve(original.children_.size());
  for (const auto& child : original.children_)
    object->children_.push_back(CopyObject(*child, object.get(), counterparts, next, components));
  return object;
}

}  // namespace tov
