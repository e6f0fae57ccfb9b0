#include "src/ui/menu_manager.h"

#include "engine/rx/rx.h"
#include "engine/ui/button.h"
#include "src/sound/sound_manager.h"
#include "src/ui/scene_loader.h"

namespace tov {
namespace {

Observable<Unit> Clicks(const Ref<GameObject>& object) { return object->GetComponent<Button>()->OnClickAsObservable(); }

}  // namespace

void MenuManager::Start() {
  Clicks(btnClose)
      .Subscribe([this](const Unit&) {
        GetGameObject().SetActive(false);
        SoundManager::Instance()->PlaySe("Tovenra_Chari");
      })
      .AddTo(*this);
  Clicks(btnRestart).Subscribe([](const Unit&) { SceneLoader::Instance()->LoadMainGame(); }).AddTo(*this);
  Clicks(btnTitle).Subscribe([](const Unit&) { SceneLoader::Instance()->LoadTitle(); }).AddTo(*this);
  Clicks(btnRule).Subscribe([](const Unit&) { SceneLoader::Instance()->AccessRule(); }).AddTo(*this);
}

}  // namespace tov
