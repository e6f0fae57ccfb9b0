#include "src/ui/scene_loader.h"

#include "engine/log/log.h"
#include "src/core/session.h"

namespace tov {

void SceneLoader::Awake() {
  SingletonBehaviour<SceneLoader>::Awake();
  try {
    links_ = LinkSettings::Load(Runtime::Current().AssetRoot() / "settings.json");
  } catch (const LinkSettingsError& e) {
    Log::Error(std::string("links are closed: ") + e.what());
  }
}

void SceneLoader::LoadTitle() { LoadScene(cTitleScene); }

void SceneLoader::LoadMainGame() { LoadScene(cMainGameScene); }

void SceneLoader::LoadScene(const std::string& sceneName) { StartRoutine(*this, LoadDelayProcess(sceneName)); }

Routine SceneLoader::LoadDelayProcess(std::string sceneName) {
  co_await WaitForSeconds{cLoadDelaySeconds};
  Runtime::Current().LoadScene(sceneName);
}

void SceneLoader::AccessRule() {
  if (!links_) return Open({});
  Session* session = Session::Instance();
  bool japanese = session && session->Language() == Language::Ja;
  Open(links_->shopSiteOrigin + "/blogs/rules/tovenra-" + (japanese ? "ja" : "en"));
}

void SceneLoader::AccessCardPDF() {
  if (!links_) return Open({});
  Open(links_->cardSheetOrigin + "/open?id=" + links_->cardSheetDocumentId);
}

void SceneLoader::AccessPrivacyPolicy() {
  if (!links_) return Open({});
  Open(links_->shopSiteOrigin + "/pages/privacy-policy");
}

void SceneLoader::Open(const std::string& address) {
  if (address.empty()) {
    Log::Warning("link not opened: the link settings could not be read");
    return;
  }
  Runtime::Current().OpenUrl(address);
}

}  // namespace tov
