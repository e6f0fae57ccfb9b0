// Scene objects: a name, a parent, ordered children, an active flag, a transform and
// components. The runtime owns every object; game code holds Refs.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/scene/detail/message_arg.h"
#include "engine/scene/detail/object_host.h"
#include "engine/scene/detail/registered_type.h"
#include "engine/scene/ref.h"

namespace tov {

class AudioSourceList;
class Component;
class Runtime;
struct ComponentType;

struct Transform {
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
};

class GameObject : public Trackable {
 public:
  GameObject(ObjectHost& host, std::string name);
  ~GameObject() override;

  Runtime& GetRuntime() const { return *runtime_; }
  // The live audio sources of this object's run, which a source joins when it first plays.
  AudioSourceList& GetAudioSources() const { return host_->HostAudioSources(); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Names from the root down, joined by '/'.
  std::string Path() const;

  GameObject* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  // Throws std::out_of_range for an index past the last child.
  GameObject& Child(std::size_t index) const;
  // The first child of that name, or nullptr.
  GameObject* FindChild(std::string_view name) const;
  // Moves this object under `parent` (nullptr: to the top level), as its last child.
  void SetParent(GameObject* parent);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Kept across scene loads, with the whole top-level tree it belongs to.
  void MarkPersistent();
  bool IsPersistent() const;
  bool IsDestroying() const { return destroying_; }
  // Part of the runtime's scene graph (false while a loader is still building it).
  bool IsAttached() const;

  Transform transform;
  // Kept from the last call while neither this transform nor any parent's has changed
  // (nor the parent itself), so a scene of objects that stand still costs a comparison
  // per object and level.
  const glm::mat4& LocalToWorld() const;
  // Starts loading what LocalToWorld() and ActiveInHierarchy() test, for a caller about to
  // walk thousands of objects that are seldom in the cache.
  void PrefetchWorldTest() const {
    __builtin_prefetch(&transform);
    __builtin_prefetch(reinterpret_cast<const char*>(&transform) + 64);
    __builtin_prefetch(reinterpret_cast<const char*>(&cachedTransform_ + 1) - 1);
  }
  // Differs from every earlier value whenever LocalToWorld() has changed: a cheap test
  // of "moved since I last looked".
  std::uint64_t WorldStamp() const { return worldStamp_; }
  glm::vec3 WorldPosition() const;

  // Adds a component of a registered type; its Awake runs inside this call if the object
  // is active in the hierarchy, else when it first becomes so.
  template <class T>
  T& AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(AddComponentOfType(RegisteredType<T>()));
  }
  Component& AddComponentOfType(const ComponentType& type);

  // The first component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    }
    return found;
  }
  std::size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(std::size_t index) const { return *components_.at(index); }

  // Calls the message `name` on every component of this object that declares it; returns
  // how many received it. Throws std::invalid_argument when a receiver takes another kind
  // of argument.
  int SendMessage(std::string_view name, const MessageArg& arg = {});

 private:
  friend class Component;  // tells the host when it is enabled or disabled
  friend class Runtime;
  friend class SceneBuilder;
  friend class TemplatePrototype;
  void RefreshActiveInHierarchy(bool parentActive);

  // First, beside the transform: what every frame tests of every sprite's object, on as
  // few cache lines as can be (see PrefetchWorldTest).
  GameObject* parent_ = nullptr;
  bool activeInHierarchy_ = false;  // false until attached to the runtime's scene graph
  // The LocalToWorld() cache: the transform and the parent's stamp it was computed from.
  mutable std::uint64_t worldStamp_ = 0;  // 0: not computed yet
  mutable std::uint64_t parentStampSeen_ = 0;
  mutable const GameObject* parentSeen_ = nullptr;
  mutable Transform cachedTransform_;
  mutable glm::mat4 localToWorld_{1.0f};

  ObjectHost* host_;
  Runtime* runtime_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool attached_ = false;  // top-level objects only: in one of the runtime's root lists
  bool destroying_ = false;
};

}  // namespace tov
