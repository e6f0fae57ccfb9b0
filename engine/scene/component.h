// Components: the behaviours attached to scene objects.
//
// A component has an enabled flag and optional hooks, called by the runtime:
//   Awake         creation, inside AddComponent (or when its object first becomes active)
//   OnEnable      each time it becomes enabled on an active object (after Awake)
//   Start         before its first Update, at the start of the next frame
//   Update        every frame while enabled on an active object
//   OnDisable     each time it stops being enabled on an active object, also before destruction
//   OnDestroy     when it is destroyed (end of frame); subscriptions and routines end here
//   OnRenderImage the image pass of the camera on the same object (ImagePassIsIdentity,
//                 asked first, lets an effect that would change nothing be skipped)
//   OnGUI         the immediate-mode GUI pass
// A component type overrides only the hooks it needs; the runtime calls only those (the
// registry detects overrides), so idle components cost nothing per frame.
//
// Each concrete type declares its scene-file fields once:
//   template <class V> void fields(V& v) { v("cardPile", cardPile); ... }
// and may declare named messages:
//   template <class M> static void messages(M& m) { m("ShowCardPerson", &GirlManager::ShowCardPerson); }
// and is registered by name in the ComponentRegistry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ref.h"

namespace tov {

class GameObject;
class RenderTexture;
struct ComponentType;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  GameObject& GetGameObject() const { return *gameObject_; }
  const ComponentType& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  // Runs OnEnable/OnDisable when the change makes the component (in)active.
  void SetEnabled(bool enabled);
  // Enabled, and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // Marked for destruction at the end of this frame (it still exists until then).
  bool IsDestroying() const { return destroying_; }

  // Runs `cleanup` when this component is destroyed (event-stream subscriptions use it).
  void AddCleanup(std::function<void()> cleanup) { cleanups_.push_back(std::move(cleanup)); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Reads `source`, writes `destination`; the destination may be the screen, which can be
  // written but never read.
  virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination);
  // Asked on the image pass just before OnRenderImage: true when, with its parameters as
  // they are now, the pass would leave the image unchanged, so the renderer skips it.
  virtual bool ImagePassIsIdentity() { return false; }
  virtual void OnGUI() {}

 private:
  friend class GameObject;
  friend class Runtime;
  friend class SceneBuilder;
  friend class TemplatePrototype;

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  std::vector<std::function<void()>> cleanups_;
};

}  // namespace tov
