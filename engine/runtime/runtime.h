// The runtime: the scene graph, the frame, scene loading and start-up.
//
// One Runtime exists at a time; Runtime::Current() reaches it (game code reads the clock
// and the input through it). The frame, in order (RunFrame):
//   1. advance the clock; read input (the accelerometer through an AccelerometerGuard);
//      deliver button clicks (scripted, then the pointer's)
//   2. Start every enabled component of an active object that has not started (creation order)
//   3. Update every enabled component of an active object: persistent objects first, then
//      the scene, depth first in file order, components in their object's order
//   4. deliver event streams (value-change checks, timers, intervals); resume step routines
//   5. hand the live sources to the audio device; lay out the screen-space UI; render
//      (cameras, image pass, the UI; unless drawing is off), run the GUI pass and present
//   6. destroy what was marked for destruction; carry out a pending scene load
// Waiting for the next frame is the frame loop's (`RunFrameLoop`, engine/platform/platform.h).
// A hook that throws is logged with its object and component, and the frame goes on.
// Rendering needs a platform with graphics (Platform::HasGraphics() when the runtime is
// made); without, every step but the drawing runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_context.h"
#include "engine/input/accelerometer_guard.h"
#include "engine/input/input.h"
#include "engine/platform/system_language.h"
#include "engine/runtime/time_and_input.h"
#include "engine/scene/detail/object_host.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_view.h"
#include "engine/time/clock.h"

namespace tov {

class AudioDevice;
class AudioSourceList;
class Component;
class GameObject;
class Gui;
class LaunchOptions;
class Platform;
class Prefs;
class Renderer;
class RxScheduler;
class RoutineScheduler;
class TemplatePrototype;
class UiSystem;
struct AudioClipCache;
struct RenderAssets;

class Runtime final : public ObjectHost, public SceneView {
 public:
  // `assetRoot` holds scenes/ and templates/.
  Runtime(Platform& platform, std::filesystem::path assetRoot);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime; asserts that one exists.
  static Runtime& Current();
  static bool Exists();

  Platform& GetPlatform() const { return platform_; }
  Clock& GetClock() { return clock_; }
  const InputState& GetInput() const { return input_; }
  // The scripted clicks of this frame that no active, interactable button took.
  const std::vector<std::string>& GetMissedClicks() const { return missedClicks_; }
  // Clicks the buttons the frame's scripted targets name, in order, adding each target that
  // no button took to `missed`. Resolving targets is automation's
  // (engine/automation/scripted_clicks.h), which installs it on a run that plays scripts;
  // without a handler every target is missed, with a warning.
  using ScriptedClickHandler =
      std::function<void(const Runtime&, const std::vector<std::string>& targets, std::vector<std::string>& missed)>;
  void SetScriptedClickHandler(ScriptedClickHandler handler) { scriptedClicks_ = std::move(handler); }
  RxScheduler& GetRx() { return *rx_; }
  RoutineScheduler& GetRoutines() { return *routines_; }
  const std::filesystem::path& GetAssetRoot() const { return assets_->root; }
  // The asset root and this run's caches of textures, atlases, shaders, materials and
  // clips, which every loader by name is given (engine/assets/asset_context.h).
  AssetContext& GetAssets() { return *assets_; }
  // The renderer, or nullptr when the platform has no graphics.
  Renderer* GetRenderer() const { return renderer_.get(); }
  // Off: frames skip the render step (layout and the GUI pass still run), so a long headless
  // run can draw one frame in many. On from the start.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  // The screen-space UI: layout, pointer clicks, what to draw (engine/ui/ui_system.h).
  UiSystem& GetUi() { return *ui_; }
  // The immediate-mode GUI of the GUI pass: the platform's when it draws, else a NullGui.
  Gui& GetGui() const { return *gui_; }
  // Replaces it (tests record with a RecordingGui).
  void SetGui(std::unique_ptr<Gui> gui);

  // This run's preferences, over the storage the platform handed it as the runtime was
  // made (Platform::OpenPrefsStorage); saved once more when the run ends.
  Prefs& GetPrefs() const { return *prefs_; }
  // This run's audio device, handed over by the platform as the runtime was made
  // (Platform::OpenAudioDevice) and updated once per frame with the run's live sources,
  // which every AudioSource of the run joins when it first plays.
  AudioDevice& GetAudioDevice() const { return *audio_; }
  AudioSourceList& GetAudioSources() const { return *audioSources_; }
  // The values the command line hands to this run's components (engine/automation/
  // launch_options.h); none unless set. Set them before Boot: components read them when
  // they are created.
  const LaunchOptions& GetLaunchOptions() const { return *launchOptions_; }
  void SetLaunchOptions(LaunchOptions options);

  // The system language: the platform's unless overridden (the command line's --lang).
  SystemLanguage GetSystemLanguage() const;
  void OverrideSystemLanguage(SystemLanguage language);

  // Opens an address through the platform and remembers it (dumps list them). The same
  // address again within cLinkRepeatSeconds of game time is a double tap: it opens nothing.
  static constexpr double cLinkRepeatSeconds = 1.0;
  static constexpr std::size_t cMaxKeptUrls = 64;
  void OpenUrl(const std::string& url);
  // The last cMaxKeptUrls addresses opened, oldest first, and how many were opened in all.
  const std::vector<std::string>& GetOpenedUrls() const { return openedUrls_; }
  std::size_t GetOpenedUrlCount() const { return openedUrlCount_; }

  // ---- objects ----
  // A new, active, top-level object of the current scene.
  GameObject& CreateObject(std::string name);
  // Marks for destruction at the end of this frame, with its children and components.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // Active objects only. Finds by path, names joined by '/' from the top level.
  GameObject* Find(std::string_view path) const;
  // The first component of type T on an object active in the hierarchy, or nullptr.
  template <class T>
  T* FindObjectOfType() const {
    return dynamic_cast<T*>(FindComponent([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    VisitActiveComponents([&](Component& c) {
      if (auto* typed = dynamic_cast<T*>(&c)) found.push_back(typed);
    });
    return found;
  }
  // The first component on an object active in the hierarchy for which `matches` holds, or
  // nullptr (FindObjectOfType, for code that does not include this header).
  Component* FindComponent(bool (*matches)(const Component&)) const;
  // Every component of every object active in the hierarchy: persistent objects first, then
  // the scene, depth first in order, components in their object's order.
  void VisitActiveComponents(const std::function<void(Component&)>& visit) const;
  // Every live object, persistent ones first, depth first in order.
  void VisitAll(const std::function<void(GameObject&)>& visit) const override;

  // ---- scenes and templates ----
  // Loads assets/scenes/NAME.json at the end of this frame in place of the current scene.
  // An unknown or broken scene is logged and the current scene stays.
  void LoadScene(std::string name);
  // Loads at once; throws SceneFileError (naming file, object and field) and then keeps
  // the current scene. Not from hooks, handlers or routines of a running frame (asserts):
  // the frame still walks the objects it would free; LoadScene is for those.
  void LoadSceneNow(const std::string& name);
  const std::string& GetSceneName() const { return sceneName_; }
  // Makes assets/templates/NAME.json into live objects under `parent` (top level if null);
  // throws SceneFileError. Each template file is read and built once per runtime and copied
  // for each instance (the title makes 686 portraits from one); one that cannot be read or
  // built is tried afresh next time.
  GameObject& Instantiate(const std::string& templateName, GameObject* parent = nullptr);

  // ---- start-up and the frame ----
  // The game's once-per-run call after the first scene load.
  void SetStartupCall(std::function<void()> call) { startupCall_ = std::move(call); }
  // Loads the first scene, then runs the start-up call. Throws SceneFileError.
  void Boot(const std::string& firstScene);
  // Runs one frame; false when the platform asked to quit (the frame is not run then).
  bool RunFrame();
  // Called at the end of each frame after destruction and scene loads (dumps, screenshots).
  void SetEndOfFrameCall(std::function<void()> call) { endOfFrameCall_ = std::move(call); }

  // Changes whenever objects or components are added, removed or moved (not when they
  // are enabled or disabled), so per-frame lists know when to rebuild.
  std::uint64_t GetStructureVersion() const override { return structureVersion_; }

 private:
  // ---- the ObjectHost, for GameObject, Component and the scene builder ----
  Runtime& HostRuntime() override { return *this; }
  AudioSourceList& HostAudioSources() override { return *audioSources_; }
  void OnHierarchyChanged() override { ++structureVersion_; }
  void AttachTopLevel(std::unique_ptr<GameObject> object, bool persistent) override;
  std::unique_ptr<GameObject> DetachTopLevel(GameObject& object) override;
  void ApplyActivity(GameObject& object, bool parentActive) override;
  void AwakeComponent(Component& component) override;
  void SetComponentLive(Component& component, bool live) override;
  // Runs `hook` on `component`, logging what it throws.
  void CallHook(Component& component, const char* hookName, void (Component::*hook)());

  template <class F>
  void VisitActive(F&& visit) const;  // stops when visit returns false
  void ReadInput();
  void RunStarts();
  void RunUpdates();
  // OnGUI of every started, enabled component of an active object, in update order.
  void RunGuiPass();
  void RebuildUpdateOrder();
  void DestroyMarked();
  void DestroyNow(GameObject& object);

  Platform& platform_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<LaunchOptions> launchOptions_;
  std::unique_ptr<AudioSourceList> audioSources_;
  std::unique_ptr<AudioDevice> audio_;
  Clock clock_;
  InputState input_;
  std::vector<std::string> missedClicks_;
  ScriptedClickHandler scriptedClicks_;
  AccelerometerGuard accelerometerGuard_;
  std::unique_ptr<RxScheduler> rx_;
  std::unique_ptr<RoutineScheduler> routines_;
  bool languageOverridden_ = false;
  SystemLanguage languageOverride_ = SystemLanguage::Unknown;
  std::vector<std::string> openedUrls_;
  std::size_t openedUrlCount_ = 0;
  double lastUrlOpenedAt_ = 0.0;

  std::vector<std::unique_ptr<GameObject>> persistentRoots_;
  std::vector<std::unique_ptr<GameObject>> sceneRoots_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> updateOrder_;
  std::vector<Component*> guiOrder_;
  std::uint64_t structureVersion_ = 1;
  std::uint64_t updateOrderVersion_ = 0;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::string> pendingSceneLoads_;
  std::string sceneName_;
  std::function<void()> startupCall_;
  std::function<void()> endOfFrameCall_;
  bool drawing_ = true;
  bool inFrame_ = false;  // from the input step until destruction ends (LoadSceneNow asserts)
  std::unordered_map<std::string, std::unique_ptr<const TemplatePrototype>> templates_;  // built, by name
  std::unique_ptr<RenderAssets> renderAssets_;
  std::unique_ptr<AudioClipCache> clips_;
  std::unique_ptr<AssetContext> assets_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Gui> gui_;
};

}  // namespace tov
