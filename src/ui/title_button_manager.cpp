/*
 * Subscribes to the Button of the children present at Start and, on a click, picks the SceneLoader
 * call by the child's name. Children without a Button are logged and skipped.
 */
#include "src/ui/title_button_manager.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "src/ui/scene_loader.h"

namespace tov {

void TitleButtonManager::Start() {
  GameObject& panel = GetGameObject();
  for (std::size_t i = 0; i < panel.ChildCount(); ++i) {
    Button* button = panel.Child(i).GetComponent<Button>();
    if (!button) {
      Log::Error("TitleButtonManager on \"" + panel.Path() + "\": child \"" + panel.Child(i).Path() +
                 "\" has no Button; it is left out");
      continue;
    }
    // The handler keeps the child's index, not its name, so the children must hold their places
    // after Start.
    button->OnClickAsObservable().Subscribe([this, i](const Unit&) { OnClick(i); }).AddTo(*this);
  }
}

void TitleButtonManager::OnClick(std::size_t child) {
  const std::string& name = GetGameObject().Child(child).Name();
  SceneLoader& loader = *SceneLoader::Instance();
  if (name == "0_START") {
    loader.LoadMainGame();
  } else if (name == "1_RULE") {
    loader.AccessRule();
  } else if (name == "2_PRINT") {
    loader.AccessCardPDF();
  } else if (name == "3_PRIVACY_PROICY") {
    loader.AccessPrivacyPolicy();
  } else {
    // An unknown name is logged and otherwise ignored, so a misnamed button does nothing.
    Log::Info(cUnknownButtonLog);
  }
}

}  // namespace tov
