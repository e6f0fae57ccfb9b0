/*
 * Owns a run's scene graph and drives it frame by frame. Objects come in through CreateObject,
 * LoadSceneNow or Instantiate, are hung on a root list or a parent, and ApplyActivity then wakes
 * those that are active and queues their components for Start. RunFrame takes input, starts,
 * updates, timers, drawing and destruction in a fixed order. Destroy only marks; the freeing waits
 * for the end of the frame. Changes to the tree raise a version number, by which the update and
 * GUI lists know that they are out of date.
 */
#include "engine/runtime/runtime.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/assets/asset_context.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_source_list.h"
#include "engine/gui/null_gui.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_storage.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/runtime/launch_options.h"
#include "engine/rx/rx.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/hook_call.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template_prototype.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace tov {
namespace {
Runtime* gCurrent = nullptr;
}  // namespace

Gui& Gui::Current() { return Runtime::Current().GetGui(); }

// Members are built in the order the class declares them, not the order of this list: clock_ must
// come before the two schedulers that take it, and renderAssets_ and clips_ before the
// AssetContext made from them.
Runtime::Runtime(Platform& platform, std::filesystem::path assetRoot)
    : platform_(platform),
      prefs_(std::make_unique<Prefs>(platform_.OpenPrefsStorage())),
      launchOptions_(std::make_unique<LaunchOptions>()),
      audioSources_(std::make_unique<AudioSourceList>()),
      audio_(platform_.OpenAudioDevice()),
      rx_(std::make_unique<RxScheduler>(clock_)),
      routines_(std::make_unique<RoutineScheduler>(clock_)),
      renderAssets_(std::make_unique<RenderAssets>()),
      clips_(std::make_unique<AudioClipCache>()),
      assets_(std::make_unique<AssetContext>(AssetContext{std::move(assetRoot), *renderAssets_, *clips_})),
      ui_(std::make_unique<UiSystem>(*this, assets_->root / "fonts" / "ui.otf",
                                     [this] { return platform_.InputHint(GetSystemLanguage()); })) {
  assert(!gCurrent && "Runtime: only one runtime may exist at a time");
  assert(audio_ && "Platform::OpenAudioDevice: a platform hands every run a device, a silent one at least");
  // Set before the renderer and the GUI are made, so Current() already works while they are; the
  // members above are built without it.
  gCurrent = this;
  if (platform_.HasGraphics()) {
    try {
      renderer_ = std::make_unique<Renderer>(platform_);
    } catch (const std::exception& e) {
      Log::Error(std::string("render: ") + e.what() + "; the game runs without drawing");
    }
  }
  // The platform is asked for a GUI only when there is a renderer. The NullGui fills in otherwise,
  // because GetGui dereferences gui_ unchecked.
  if (renderer_) gui_ = platform_.CreateGui();
  if (!gui_) gui_ = std::make_unique<NullGui>();
}

void Runtime::SetGui(std::unique_ptr<Gui> gui) {
  assert(gui && "Runtime::SetGui: a runtime always has a GUI");
  gui_ = std::move(gui);
}

Runtime::~Runtime() {
  // Tear down the scene graph with the runtime still current, so hooks can reach it.
  for (auto* roots : {&sceneRoots_, &persistentRoots_}) {
    while (!roots->empty()) DestroyNow(*roots->back());
  }
  // The templates' originals hold assets too.
  templates_.clear();
  // After the hooks, so that what they stored is kept too.
  prefs_->Save();
  // The teardown freed every source of the run; the output closes with it.
  audio_.reset();
  audioSources_.reset();
  // The schedulers have to outlast the scene, since DestroyNow calls StopAllOf for each component
  // it takes down.
  routines_.reset();
  rx_.reset();
  gui_.reset();
  // Cached assets hold GL objects, which go while the renderer's context still lives.
  assets_.reset();
  renderAssets_.reset();
  clips_.reset();
  ui_.reset();
  renderer_.reset();
  // Cleared last, so that whatever the resets above destroy can still reach Current().
  gCurrent = nullptr;
}

Runtime& Runtime::Current() {
  assert(gCurrent && "Runtime::Current: no runtime exists");
  return *gCurrent;
}

bool Runtime::Exists() { return gCurrent != nullptr; }

Clock& Time() { return Runtime::Current().GetClock(); }
const InputState& Input() { return Runtime::Current().GetInput(); }

// Assigned into the existing object, so references from GetLaunchOptions stay valid.
void Runtime::SetLaunchOptions(LaunchOptions options) { *launchOptions_ = std::move(options); }

SystemLanguage Runtime::GetSystemLanguage() const {
  return languageOverridden_ ? languageOverride_ : platform_.GetSystemLanguage();
}

void Runtime::OverrideSystemLanguage(SystemLanguage language) {
  languageOverridden_ = true;
  languageOverride_ = language;
}

void Runtime::OpenUrl(const std::string& url) {
  const double now = clock_.NowPrecise();
  // Only the last opened address counts, so A, B, A in quick succession opens three times. A
  // refused repeat doesn't extend the window: opened at 5.0 and refused at 5.6, the address opens
  // again at 6.1.
  if (openedUrlCount_ > 0 && openedUrls_.back() == url && now - lastUrlOpenedAt_ < cLinkRepeatSeconds) {
    Log::Info("link " + url + ": asked for again within a second; opened once");
    return;
  }
  lastUrlOpenedAt_ = now;
  ++openedUrlCount_;
  // The oldest address makes room while the count goes on: after 70 openings 64 are kept and the
  // count says 70.
  if (openedUrls_.size() == cMaxKeptUrls) openedUrls_.erase(openedUrls_.begin());
  openedUrls_.push_back(url);
  platform_.OpenUrl(url);
}

// ---- objects ----

GameObject& Runtime::CreateObject(std::string name) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *object;
  AttachTopLevel(std::move(object), false);
  ApplyActivity(o, true);
  return o;
}

// Takes ownership but runs no hooks; callers follow it with ApplyActivity once the object is in
// place.
void Runtime::AttachTopLevel(std::unique_ptr<GameObject> object, bool persistent) {
  object->parent_ = nullptr;
  object->persistent_ = persistent;
  object->attached_ = true;
  (persistent ? persistentRoots_ : sceneRoots_).push_back(std::move(object));
  OnHierarchyChanged();
}

// Hands ownership back to the caller: dropping the result frees the object and its tree.
std::unique_ptr<GameObject> Runtime::DetachTopLevel(GameObject& object) {
  // Scene unloads free from the back, so search from there.
  for (auto* roots : {&sceneRoots_, &persistentRoots_}) {
    for (auto it = roots->rbegin(); it != roots->rend(); ++it) {
      if (it->get() == &object) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        // A reverse iterator's base() points one past its element, so it is stepped on first to
        // erase the right one.
        roots->erase(std::next(it).base());
        owned->attached_ = false;
        OnHierarchyChanged();
        return owned;
      }
    }
  }
  assert(false && "DetachTopLevel: the object is not a top-level object of this runtime");
  return nullptr;
}

// Brings a subtree into line with its own active flags and its parent's state. A component wakes
// at its first activation only; after that, a change just switches it live or not. One that has
// never been active gets no hook when its object is switched off.
void Runtime::ApplyActivity(GameObject& object, bool parentActive) {
  bool was = object.activeInHierarchy_;
  bool now = parentActive && object.activeSelf_;
  object.activeInHierarchy_ = now;
  if (was != now) {
    // Hooks may add components: walk by index and pick up what they add.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      if (now && !c.awoken_) {
        AwakeComponent(c);
      } else if (c.awoken_) {
        SetComponentLive(c, now && c.enabled_);
      }
      // Going on would push an outdated state down to the children.
      if (object.activeInHierarchy_ != now) return;  // a hook changed the activity again
    }
  }
  // Descends even if nothing changed here, so a child whose own state is out of date is still
  // reached.
  for (std::size_t i = 0; i < object.children_.size(); ++i) ApplyActivity(*object.children_[i], now);
}

void Runtime::AwakeComponent(Component& component) {
  // Set before the hook, so that a nested ApplyActivity can't wake the component twice.
  component.awoken_ = true;
  // Queued before Awake runs, so components that Awake brings to life start after this one.
  pendingStart_.emplace_back(component);
  CallHook(component, "Awake", &Component::Awake);
  // Read after Awake, which may have disabled the component or deactivated its object.
  if (component.enabled_ && component.gameObject_->ActiveInHierarchy()) SetComponentLive(component, true);
}

// Keeps OnEnable and OnDisable strictly alternating. The flag changes before the hook runs, so a
// nested call with the same value does nothing.
void Runtime::SetComponentLive(Component& component, bool live) {
  if (component.live_ == live) return;
  component.live_ = live;
  if (live) {
    CallHook(component, "OnEnable", &Component::OnEnable);
  } else {
    CallHook(component, "OnDisable", &Component::OnDisable);
  }
}

void Runtime::CallHook(Component& component, const char* hookName, void (Component::*hook)()) {
  CallHookWith(component, hookName, [&] { (component.*hook)(); });
}

// The object stays in the tree, and keeps getting hooks while active, until DestroyMarked runs.
// Marking it twice queues it once.
void Runtime::Destroy(GameObject& object) {
  if (object.destroying_) return;
  object.destroying_ = true;
  destroyObjects_.emplace_back(object);
}

void Runtime::Destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  destroyComponents_.emplace_back(component);
}

// Matches the first name against the roots, then goes down one name at a time. For "A/B/C" the
// first slash is at 1, the next at 3, so the loop asks for "B", then for "C", and stops when no
// slash is left. An inactive object anywhere on the way fails the path.
GameObject* Runtime::Find(std::string_view path) const {
  GameObject* found = nullptr;
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto* roots : {&persistentRoots_, &sceneRoots_}) {
    for (const auto& root : *roots) {
      if (found || root->Name() != first || !root->ActiveInHierarchy()) continue;
      GameObject* at = root.get();
      std::size_t start = slash;
      while (at && start != std::string_view::npos) {
        std::size_t next = path.find('/', start + 1);
        at = at->FindChild(path.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
        if (at && !at->ActiveInHierarchy()) at = nullptr;
        start = next;
      }
      // Null if the path broke off under this root; another root of the same name then gets its
      // turn.
      found = at;
    }
  }
  return found;
}

// Walks depth first with a stack of its own. Children are pushed last to first, so that the first
// is popped next, and an inactive object is skipped with everything below it. When visit returns
// false, the scene roots are not walked either.
template <class F>
void Runtime::VisitActive(F&& visit) const {
  std::vector<GameObject*> stack;
  auto walk = [&](const std::vector<std::unique_ptr<GameObject>>& roots) {
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->ActiveInHierarchy()) continue;
      if (!visit(*o)) return false;
      for (std::size_t i = o->ChildCount(); i-- > 0;) stack.push_back(&o->Child(i));
    }
    return true;
  };
  if (walk(persistentRoots_)) walk(sceneRoots_);
}

Component* Runtime::FindComponent(bool (*matches)(const Component&)) const {
  Component* found = nullptr;
  VisitActive([&](GameObject& o) {
    for (std::size_t i = 0; i < o.ComponentCount() && !found; ++i) {
      if (matches(o.ComponentAt(i))) found = &o.ComponentAt(i);
    }
    return found == nullptr;
  });
  return found;
}

void Runtime::VisitActiveComponents(const std::function<void(Component&)>& visit) const {
  VisitActive([&](GameObject& o) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) visit(o.ComponentAt(i));
    return true;
  });
}

// Unlike VisitActive, this reaches inactive objects too.
void Runtime::VisitAll(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    visit(o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) walk(o.Child(i));
  };
  for (const auto* roots : {&persistentRoots_, &sceneRoots_}) {
    for (std::size_t i = 0; i < roots->size(); ++i) walk(*(*roots)[i]);
  }
}

// ---- scenes and templates ----

void Runtime::LoadScene(std::string name) { pendingSceneLoads_.push_back(std::move(name)); }

void Runtime::LoadSceneNow(const std::string& name) {
  // Refused in every build: the frame would go on walking the objects this frees.
  if (inFrame_)
    throw std::logic_error("LoadSceneNow(\"" + name +
                           "\"): called from a hook, handler or routine while the frame still walks the objects it "
                           "would free; use LoadScene, which loads at the end of the frame");
  SceneBuilder builder(*this, *assets_);
  // Built in full before the old scene is touched, so an error thrown here leaves that scene as it
  // was.
  std::vector<std::unique_ptr<GameObject>> built = builder.BuildScene(assets_->root / "scenes" / (name + ".json"));
  while (!sceneRoots_.empty()) DestroyNow(*sceneRoots_.back());
  sceneName_ = name;
  std::vector<GameObject*> added;
  for (auto& object : built) {
    added.push_back(object.get());
    AttachTopLevel(std::move(object), false);
  }
  // Waits until all new roots are attached, so hooks of the first to wake already find the others
  // through VisitAll. The separate list is walked because hooks may add to sceneRoots_.
  for (GameObject* object : added) ApplyActivity(*object, true);
}

GameObject& Runtime::Instantiate(const std::string& templateName, GameObject* parent) {
  auto cached = templates_.find(templateName);
  if (cached == templates_.end()) {
    auto prototype = std::make_unique<const TemplatePrototype>(*this, *assets_,
                                                               assets_->root / "templates" / (templateName + ".json"));
    // Stored only once it is built: a constructor that throws leaves no entry behind, and the next
    // call tries again.
    cached = templates_.emplace(templateName, std::move(prototype)).first;
  }
  std::unique_ptr<GameObject> built = cached->second->Copy();
  GameObject& object = *built;
  if (parent) {
    built->parent_ = parent;
    parent->children_.push_back(std::move(built));
    OnHierarchyChanged();
    // Under an inactive parent nothing wakes yet; Awake comes when the parent is activated.
    ApplyActivity(object, parent->ActiveInHierarchy());
  } else {
    AttachTopLevel(std::move(built), false);
    ApplyActivity(object, true);
  }
  return object;
}

// ---- the frame ----

void Runtime::Boot(const std::string& firstScene) {
  LoadSceneNow(firstScene);
  if (startupCall_) startupCall_();
}

bool Runtime::RunFrame() {
  // The clock has not advanced yet, hence the + 1 for the frame about to run.
  if (!platform_.PollInput(clock_.FrameCount() + 1, input_)) return false;
  clock_.Advance(platform_.FrameDelta(clock_));
  inFrame_ = true;
  ReadInput();
  RunStarts();
  RunUpdates();
  rx_->Tick();
  routines_->Tick();
  audio_->Update(*audioSources_, clock_.DeltaTime());
  ui_->Layout(platform_.ScreenSize());
  if (renderer_ && drawing_) renderer_->RenderFrame(*this, ui_->Quads(), ui_->LoadedFont());
  RunGuiPass();
  platform_.Present();
  // Still inside the frame, so an OnDestroy hook that calls LoadSceneNow is refused as well.
  DestroyMarked();
  inFrame_ = false;
  // Each requested load is carried out in turn; the last one stays.
  std::vector<std::string> loads;
  // Swapped out first, because hooks of a scene being loaded may ask for another; that request
  // waits for the end of the next frame.
  loads.swap(pendingSceneLoads_);
  for (const std::string& name : loads) {
    try {
      LoadSceneNow(name);
    } catch (const SceneFileError& e) {
      Log::Error(std::string("scene \"") + name + "\" could not be loaded: " + e.what());
    }
  }
  if (endOfFrameCall_) endOfFrameCall_();
  return true;
}

void Runtime::ReadInput() {
  input_.acceleration = accelerometerGuard_.Filter(input_.acceleration);
  std::vector<std::string> clicks;
  // Moved out of input_, so code that reads the input later in the frame finds no click targets
  // there.
  clicks.swap(input_.clickTargets);
  missedClicks_.clear();
  if (scriptedClicks_) {
    scriptedClicks_(*this, clicks, missedClicks_);
  } else {
    for (std::string& target : clicks) {
      Log::Warning("click on \"" + target + "\": this run resolves no scripted clicks");
      missedClicks_.push_back(std::move(target));
    }
  }
  ui_->HandlePointer(input_);
}

void Runtime::RunStarts() {
  // Components that appear while Start runs wait for the next frame.
  std::size_t count = pendingStart_.size();
  std::size_t keep = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, since a Start hook may add components and so move pendingStart_ in memory.
    Ref<Component> ref = pendingStart_[i];
    Component* c = ref.Get();
    if (!c || c->started_) continue;
    if (c->IsActiveAndEnabled()) {
      c->started_ = true;
      CallHook(*c, "Start", &Component::Start);
    } else {
      // Inactive or disabled components are packed to the front and tried again next frame. keep
      // never passes i, so no unread entry is overwritten.
      pendingStart_[keep++] = ref;
    }
  }
  // Closes the gap between the kept entries and the newcomers. With A, B, C waiting, B inactive
  // and D added by A's Start, count is 3 and keep is 1: D moves from index 3 to 1, and the resize
  // to 1 + (4 - 3) leaves B, D.
  std::move(pendingStart_.begin() + static_cast<std::ptrdiff_t>(count), pendingStart_.end(),
            pendingStart_.begin() + static_cast<std::ptrdiff_t>(keep));
  pendingStart_.resize(keep + (pendingStart_.size() - count));
}

// Lists inactive objects too: switching activity doesn't raise the structure version, so the
// passes check for it on each call instead.
void Runtime::RebuildUpdateOrder() {
  updateOrder_.clear();
  guiOrder_.clear();
  std::vector<GameObject*> stack;
  for (const auto* roots : {&persistentRoots_, &sceneRoots_}) {
    for (auto it = roots->rbegin(); it != roots->rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      for (const auto& c : o->components_) {
        if (c->type_->hasUpdate) updateOrder_.push_back(c.get());
        if (c->type_->hasGui) guiOrder_.push_back(c.get());
      }
      for (std::size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
    }
  }
  updateOrderVersion_ = structureVersion_;
}

void Runtime::RunGuiPass() {
  // Checked again after the updates, which may have changed the tree. Newcomers enter the list now
  // but are passed over until they have started.
  if (updateOrderVersion_ != structureVersion_) RebuildUpdateOrder();
  const glm::ivec2 screen = renderer_ ? renderer_->ScreenSize() : platform_.ScreenSize();
  gui_->BeginPass(glm::vec2(screen), input_, clock_.DeltaTime(), *assets_);
  std::size_t count = guiOrder_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = guiOrder_[i];
    if (c->started_ && c->IsActiveAndEnabled()) CallHook(*c, "OnGUI", &Component::OnGUI);
  }
  gui_->EndPass();
}

void Runtime::RunUpdates() {
  if (updateOrderVersion_ != structureVersion_) RebuildUpdateOrder();
  // Nothing is destroyed before the end of the frame, so the pointers stay valid while
  // Update hooks add or mark objects; additions join the order next frame.
  std::size_t count = updateOrder_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updateOrder_[i];
    // Tested right before the call, because an earlier Update in this pass may have switched this
    // component off.
    if (c->started_ && c->IsActiveAndEnabled()) CallHook(*c, "Update", &Component::Update);
  }
}

void Runtime::DestroyMarked() {
  // OnDestroy hooks may mark more; keep going until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    // Swapped out so that marks made by the hooks below collect in a fresh list for the next
    // round.
    components.swap(destroyComponents_);
    for (Ref<Component>& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject& owner = *c->gameObject_;
      SetComponentLive(*c, false);
      // As for whole objects: a component that never awoke gets no OnDestroy either.
      if (c->awoken_) CallHook(*c, "OnDestroy", &Component::OnDestroy);
      for (auto& cleanup : c->cleanups_) cleanup();
      // Has to happen before the component is freed: routines are matched by owner address, which
      // a later component might be given.
      routines_->StopAllOf(*c);
      std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      OnHierarchyChanged();
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyObjects_);
    for (Ref<GameObject>& ref : objects) {
      // Null when an ancestor earlier in the list has already taken this object with it.
      if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
  }
}

// Frees a whole tree at once, for marked objects, scene changes and the end of the run. Hooks run
// over a list gathered beforehand, and nothing is freed until the last has returned, so a hook can
// still reach the other components of the tree.
void Runtime::DestroyNow(GameObject& object) {
  // OnDisable on the whole tree first, then OnDestroy, then free it.
  std::vector<Component*> all;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Set on the whole tree, so a hook that calls Destroy on one of these objects queues nothing.
    o->destroying_ = true;
    for (auto& c : o->components_) all.push_back(c.get());
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  for (Component* c : all) SetComponentLive(*c, false);
  for (Component* c : all) {
    if (c->awoken_) CallHook(*c, "OnDestroy", &Component::OnDestroy);
    for (auto& cleanup : c->cleanups_) cleanup();
    routines_->StopAllOf(*c);
  }
  OnHierarchyChanged();
  if (GameObject* parent = object.parent_) {
    std::erase_if(parent->children_, [&](const std::unique_ptr<GameObject>& p) { return p.get() == &object; });
  } else {
    // The tree is freed as `owned` leaves this scope; in the branch above, erasing the parent's
    // pointer does it.
    std::unique_ptr<GameObject> owned = DetachTopLevel(object);
  }
}

}  // namespace tov
