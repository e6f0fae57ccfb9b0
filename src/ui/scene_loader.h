// Scene changes (each half a second after the request) and the outbound links.
#pragma once

#include <optional>
#include <string>

#include "engine/routine/routine.h"
#include "src/core/singleton_behaviour.h"
#include "src/ui/link_settings.h"

namespace tov {

class SceneLoader : public SingletonBehaviour<SceneLoader> {
 public:
  static constexpr float cLoadDelaySeconds = 0.5f;
  static constexpr const char* cTitleScene = "Title";
  static constexpr const char* cMainGameScene = "MainGame";
  // The card sheet among the installed pages: the printable cards on A4.
  static constexpr const char* cCardSheetFile = "cards/tovenra-cards-a4.pdf";

  // Registers, and reads the link settings (a broken settings file is logged and leaves
  // the links closed).
  void Awake() override;

  void LoadTitle();
  void LoadMainGame();
  // The rules page in the player's language ("ja" for Japanese, else "en").
  void AccessRule();
  void AccessCardPDF();
  void AccessPrivacyPolicy();

  template <class V>
  void fields(V&) {}

 private:
  // Each request runs its own delay and load; none is merged or cancelled.
  void LoadScene(const std::string& sceneName);
  Routine LoadDelayProcess(std::string sceneName);
  // Opens `origin` + "/" + `served`, or without an origin the game's own copy.
  void OpenLink(const std::string& origin, const std::string& served, const std::string& local);
  void Closed();

  std::optional<LinkSettings> links_;
};

}  // namespace tov
