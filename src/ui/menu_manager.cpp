/*
 * Binds the four buttons' click streams to their actions and ties the subscriptions to this
 * component. The singletons are looked up inside the handlers, at the click, so Start does not
 * depend on their having registered before it.
 */
#include "src/ui/menu_manager.h"

#include "engine/rx/rx.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "src/sound/sound_manager.h"
#include "src/ui/scene_loader.h"

namespace tov {

void MenuManager::Start() {
  ClicksOfButtonOn(btnClose)
      .Subscribe([this](const Unit&) {
        GetGameObject().SetActive(false);
        SoundManager::Instance()->PlaySe("Tovenra_Chari");
      })
      .AddTo(*this);
  ClicksOfButtonOn(btnRestart).Subscribe([](const Unit&) { SceneLoader::Instance()->LoadMainGame(); }).AddTo(*this);
  ClicksOfButtonOn(btnTitle).Subscribe([](const Unit&) { SceneLoader::Instance()->LoadTitle(); }).AddTo(*this);
  ClicksOfButtonOn(btnRule).Subscribe([](const Unit&) { SceneLoader::Instance()->AccessRule(); }).AddTo(*this);
}

}  // namespace tov
