// A headless run of the game's start-up on small stand-in scenes: the session's once-per-run
// call is registered, and the temp asset folder holds "Title", "MainGame" and link settings.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "src/core/language.h"
#include "src/session/session.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {

inline constexpr const char* cShopOrigin = "https://shop.example.test";
inline constexpr const char* cCardSheetOrigin = "https://files.example.test:8443";
inline constexpr const char* cCardSheetId = "Sheet_01-x";

class GameRunTest : public RuntimeTest {
 protected:
  GameRunTest() {
    RegisterGame(*runtime);
    WriteAsset("scenes/Title.json", R"({"objects": [{"name": "TitleMarker"}]})");
    WriteAsset("scenes/MainGame.json", R"({"objects": [{"name": "Canvas"}]})");
    WriteAsset("settings.json", std::string(R"({"shopSiteOrigin": ")") + cShopOrigin + R"(", "cardSheetOrigin": ")" +
                                    cCardSheetOrigin + R"(", "cardSheetDocumentId": ")" + cCardSheetId + R"("})");
  }

  void Boot(SystemLanguage language, const std::string& firstScene = "Title") {
    platform.SetSystemLanguage(language);
    runtime->Boot(firstScene);
  }
};

// Sets a component's declared field, as a scene file would, on a live component (the
// session never decides NotSet, and its sensor is made in code, not by a scene).
template <class C, class T>
void SetField(C& component, std::string_view name, T value) {
  auto visit = [&](const char* key, auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, T>) {
      if (name == key) field = value;
    }
  };
  component.fields(visit);
}

inline void ForceLanguage(Session& session, Language language) { SetField(session, "language", language); }

inline bool Logged(const std::string& part) {
  for (const std::string& line : Log::Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace tov::testing
