/*
 * Keeps the tree of scene objects consistent: who owns whom, which objects are active, and a world
 * matrix worked out on demand. A parent owns its children while the host holds the top-level
 * objects, so a move hands the owning pointer from one to the other and then has activity worked
 * out again. Persistence and attachment are flags of the root, where the rest of its tree looks
 * them up. Moves and added components are reported to the host.
 */
#include "engine/scene/game_object.h"

#include <stdexcept>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace tov {

GameObject::GameObject(ObjectHost& host, std::string name)
    : host_(&host), runtime_(&host.HostRuntime()), name_(std::move(name)) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

GameObject& GameObject::Child(std::size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range("object \"" + Path() + "\" has " + std::to_string(children_.size()) +
                            " children; there is no child " + std::to_string(index));
  }
  return *children_[index];
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so an object cannot be put under itself either. The check
  // comes before any change, so a refused move leaves the tree as it was.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) throw std::invalid_argument("object \"" + Path() + "\" cannot become its own descendant");
  }
  std::unique_ptr<GameObject> self;
  // Read while the old root can still be reached: an object taken out of a persistent tree to the
  // top level stays persistent.
  bool persistent = IsPersistent();
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (it->get() == this) {
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
    }
  } else {
    self = host_->DetachTopLevel(*this);
  }
  parent_ = parent;
  if (parent) {
    // From here on the root of the new tree answers IsPersistent and IsAttached, so the flags of a
    // former root are cleared.
    persistent_ = false;
    attached_ = false;
    parent->children_.push_back(std::move(self));
    host_->ApplyActivity(*this, parent->activeInHierarchy_);
  } else {
    host_->AttachTopLevel(std::move(self), persistent);
    host_->ApplyActivity(*this, true);
  }
  host_->OnHierarchyChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // An object still being built by a loader gets its hooks when it is attached.
  if (IsAttached()) host_->ApplyActivity(*this, parent_ ? parent_->activeInHierarchy_ : true);
}

bool GameObject::IsAttached() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->attached_;
}

void GameObject::MarkPersistent() {
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  if (root->persistent_) return;
  auto self = host_->DetachTopLevel(*root);
  host_->AttachTopLevel(std::move(self), true);
}

bool GameObject::IsPersistent() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->persistent_;
}

const glm::mat4& GameObject::LocalToWorld() const {
  // One counter for all objects, so no two results share a stamp and 0 stays free for a matrix not
  // computed yet.
  static std::uint64_t lastStamp = 0;
  const glm::mat4* parentWorld = parent_ ? &parent_->LocalToWorld() : nullptr;
  // Read after the call above, which may have given the parent a new stamp. Say a child last saw 7
  // and the parent has moved: the parent takes 12, the child finds 7 different from 12 and takes
  // 13, and its own children notice that in turn.
  const std::uint64_t parentStamp = parent_ ? parent_->worldStamp_ : 0;
  if (worldStamp_ != 0 && parentSeen_ == parent_ && parentStampSeen_ == parentStamp &&
      cachedTransform_.localPosition == transform.localPosition &&
      cachedTransform_.localRotation == transform.localRotation && cachedTransform_.localScale == transform.localScale)
    return localToWorld_;
  // Translation * rotation * scale, composed directly: the rotation's columns scaled, the
  // position as the last column. Two general products cost a browser's first tier several
  // milliseconds over the title's 4,000 sprites.
  glm::mat4 local = glm::mat4_cast(transform.localRotation);
  local[0] *= transform.localScale.x;
  local[1] *= transform.localScale.y;
  local[2] *= transform.localScale.z;
  local[3] = glm::vec4(transform.localPosition, 1.0f);
  localToWorld_ = parentWorld ? *parentWorld * local : local;
  cachedTransform_ = transform;
  parentSeen_ = parent_;
  parentStampSeen_ = parentStamp;
  worldStamp_ = ++lastStamp;
  return localToWorld_;
}

glm::vec3 GameObject::WorldPosition() const {
  if (!parent_) return transform.localPosition;
  return glm::vec3(parent_->LocalToWorld() * glm::vec4(transform.localPosition, 1.0f));
}

Component& GameObject::AddComponentOfType(const ComponentType& type) {
  std::unique_ptr<Component> component = type.create();
  // Refers to the component itself, not to its slot, so it stays good when the list grows during
  // Awake.
  Component& c = *component;
  c.gameObject_ = this;
  c.type_ = &type;
  components_.push_back(std::move(component));
  host_->OnHierarchyChanged();
  if (activeInHierarchy_) host_->AwakeComponent(c);
  return c;
}

int GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  int received = 0;
  std::string key(name);
  // Receivers may add components; walk by index over those present now.
  std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components_[i];
    auto it = c.Type().messages.find(key);
    if (it == c.Type().messages.end()) continue;
    it->second(c, arg);
    ++received;
  }
  return received;
}

// Covers this object alone, so a walk down a tree has to refresh a parent before its children.
void GameObject::RefreshActiveInHierarchy(bool parentActive) { activeInHierarchy_ = parentActive && activeSelf_; }

}  // namespace tov
