/*
 * Connects the game to the runtime. RegisterGame registers the component types and tunes the
 * platform's simulated motion at once, but leaves the persistent object to a start-up call that
 * the runtime makes later. That call builds one object whose session is linked to the motion
 * component beside it.
 */
#include "src/game.h"

#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_components.h"
#include "src/effects/register_effects.h"
#include "src/game/register_card_game.h"
#include "src/game/simulated_shake.h"
#include "src/motion/acceleration_state.h"
#include "src/register_development.h"
#include "src/session/session.h"
#include "src/sound/sound_manager.h"
#include "src/ui/canvas_hight_adjuster.h"
#include "src/ui/menu_manager.h"
#include "src/ui/message.h"
#include "src/ui/reset_language.h"
#include "src/ui/scene_loader.h"
#include "src/ui/title_button_manager.h"
#include "src/ui/title_generator.h"
#include "src/ui/translation_manager.h"

namespace tov {
namespace {

// The once-per-run start-up call: the persistent "Instance" object and what it carries, in
// this order (a dump lists them so).
void MakePersistentObject() {
  GameObject& instance = Runtime::Current().CreateObject("Instance");
  Session& session = instance.AddComponent<Session>();
  instance.AddComponent<SceneLoader>();
  instance.AddComponent<SoundManager>();
  instance.AddComponent<ResetLanguage>();
  // The session comes first in the list but follows the component added last, so its reference is
  // kept until both exist.
  session.FollowStillnessOf(instance.AddComponent<AccelerationState>());
}

}  // namespace

// Touches neither a Runtime instance nor the start-up call, which is why it can also serve scenes
// built without a session. A new component type belongs here or in one of the group functions
// called here.
void RegisterGameComponents() {
  RegisterEngineComponents();
  ComponentRegistry::Register<Session>("Session");
  ComponentRegistry::Register<AccelerationState>("AccelerationState");
  ComponentRegistry::Register<SoundManager>("SoundManager");
  ComponentRegistry::Register<SceneLoader>("SceneLoader");
  ComponentRegistry::Register<ResetLanguage>("ResetLanguage");
  ComponentRegistry::Register<TranslationManager>("TranslationManager");
  ComponentRegistry::Register<Message>("Message");
  ComponentRegistry::Register<TitleGenerator>("TitleGenerator");
  ComponentRegistry::Register<TitleButtonManager>("TitleButtonManager");
  ComponentRegistry::Register<MenuManager>("MenuManager");
  ComponentRegistry::Register<CanvasHightAdjuster>("CanvasHightAdjuster");
  RegisterEffectComponents();
  RegisterCardGameComponents();
  RegisterDevelopmentComponents();
}

void RegisterGame(Runtime& runtime) {
  RegisterGameComponents();
  runtime.GetPlatform().TuneSimulatedMotion(cSimulatedShake);
  // Passes the function without calling it; Runtime::Current() must give the right runtime by the
  // time it runs.
  runtime.SetStartupCall(&MakePersistentObject);
}

}  // namespace tov
