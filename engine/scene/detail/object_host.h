// What objects and their components need from the scene graph that owns them: moving
// top-level trees in and out, running the activity hooks after a change, and hearing that
// the structure changed. The runtime implements it; only GameObject, Component and the
// scene builder call it, so the runtime keeps these operations out of its own interface.
#pragma once

#include <memory>

namespace tov {

class AudioSourceList;
class Component;
class GameObject;
class Runtime;

class ObjectHost {
 public:
  // The runtime the hosted objects belong to (GameObject::GetRuntime()).
  virtual Runtime& HostRuntime() = 0;
  // The run's live audio sources, which its audio device mixes (GameObject::GetAudioSources()).
  virtual AudioSourceList& HostAudioSources() = 0;
  // Called whenever objects or components are added, removed or moved.
  virtual void OnHierarchyChanged() = 0;
  virtual void AttachTopLevel(std::unique_ptr<GameObject> object, bool persistent) = 0;
  virtual std::unique_ptr<GameObject> DetachTopLevel(GameObject& object) = 0;
  // Runs Awake/OnEnable or OnDisable on `object`'s tree after its activity changed.
  virtual void ApplyActivity(GameObject& object, bool parentActive) = 0;
  virtual void AwakeComponent(Component& component) = 0;
  virtual void SetComponentLive(Component& component, bool live) = 0;

 protected:
  ~ObjectHost() = default;
};

}  // namespace tov
