/*
 * Runs scene changes as delayed routines on this object and opens links built from the settings
 * that Awake reads once. An empty links_ means that the read failed or has not happened; the three
 * link methods test it first and log a warning instead of opening anything.
 */
#include "src/ui/scene_loader.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "src/session/session.h"

namespace tov {

void SceneLoader::Awake() {
  SingletonBehaviour<SceneLoader>::Awake();
  try {
    links_ = LinkSettings::Load(Runtime::Current().GetAssetRoot() / "settings.json");
  } catch (const LinkSettingsError& e) {
    // Caught here so that a bad settings file costs the links but not the scene changes.
    Log::Error(std::string("links are closed: ") + e.what());
  }
}

void SceneLoader::LoadTitle() { LoadScene(cTitleScene); }

void SceneLoader::LoadMainGame() { LoadScene(cMainGameScene); }

void SceneLoader::LoadScene(const std::string& sceneName) { StartRoutine(*this, LoadDelayProcess(sceneName)); }

// The name is taken by value: the routine is suspended for half a second, long after the caller's
// temporary string is gone.
Routine SceneLoader::LoadDelayProcess(std::string sceneName) {
  co_await WaitForSeconds{cLoadDelaySeconds};
  Runtime::Current().LoadScene(sceneName);
}

// With no origin configured a link opens the game's own copy: in the browser the same
// path beside the page; elsewhere the installed file (for the card sheet, the printable
// cards themselves).
void SceneLoader::AccessRule() {
  if (!links_) return Closed();
  Session* session = Session::Instance();
  const std::string page =
      std::string("blogs/rules/tovenra-") + (session && session->Language() == Language::Ja ? "ja" : "en");
  OpenLink(links_->shopSiteOrigin, page, page + "/index.html");
}

void SceneLoader::AccessCardPDF() {
  if (!links_) return Closed();
  OpenLink(links_->cardSheetOrigin, "open?id=" + links_->cardSheetDocumentId, cCardSheetFile);
}

void SceneLoader::AccessPrivacyPolicy() {
  if (!links_) return Closed();
  OpenLink(links_->shopSiteOrigin, "pages/privacy-policy", "pages/privacy-policy/index.html");
}

void SceneLoader::OpenLink(const std::string& origin, const std::string& served, const std::string& local) {
  Runtime& runtime = Runtime::Current();
  const std::string address =
      origin.empty() ? runtime.GetPlatform().OwnPageAddress(served, local) : origin + "/" + served;
  // An empty address opens nothing.
  if (!address.empty()) runtime.OpenUrl(address);
}

void SceneLoader::Closed() { Log::Warning("link not opened: the link settings could not be read"); }

}  // namespace tov
