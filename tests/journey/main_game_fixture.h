// Whole games on the real "MainGame" scene and the game's own assets, played as a person
// would: readings from the accelerometer and taps on the buttons where the layout put
// them (no GL: layout and hit-testing need none).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "src/game/card_pile.h"
#include "src/game/main_game_manager.h"
#include "src/motion/acceleration_state.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {

class MainGameTest : public GameAssetsTest {
 protected:
  using State = MainGameManager::State;
  static constexpr glm::vec3 cFaceUp{0.0f, 0.0f, -1.0f};
  static constexpr glm::vec3 cFaceDown{0.0f, 0.0f, 1.0f};
  // A reading of length g, neither face up nor face down.
  static glm::vec3 Shaking(float g) { return {g, 0.0f, 0.0f}; }

  void Start(SystemLanguage language = SystemLanguage::English) {
    platform.SetSystemLanguage(language);
    runtime->Boot("MainGame");
    RunFrames(1);
    round = runtime->FindObjectOfType<MainGameManager>();
    pile = runtime->FindObjectOfType<CardPile>();
    ASSERT_TRUE(round && pile);
  }

  GameObject& Widget(const std::string& name) const { return *runtime->Find("Canvas")->FindChild(name); }
  bool Shown(const std::string& name) const { return Widget(name).ActiveSelf(); }
  // The label at `path` under the canvas, shown or hidden.
  const std::string& TextOf(const std::string& path) const {
    GameObject* object = runtime->Find("Canvas");
    for (std::size_t from = 0; object && from <= path.size();) {
      const std::size_t to = std::min(path.find('/', from), path.size());
      object = object->FindChild(path.substr(from, to - from));
      from = to + 1;
    }
    if (!object || !object->GetComponent<Text>()) throw std::logic_error("no label at Canvas/" + path);
    return object->GetComponent<Text>()->text;
  }
  const std::string& MessageLine() const { return TextOf("MessageLine"); }

  // Taps the centre of the button at `path` where the last layout drew it; false when it
  // is not on screen.
  bool Tap(const std::string& path) {
    for (const UiSystem::PlacedButton& placed : runtime->GetUi().Buttons()) {
      if (placed.button && placed.button->GetGameObject().Path() == path) {
        platform.QueueTap((placed.min + placed.max) * 0.5f);
        RunFrames(2);
        return true;
      }
    }
    return false;
  }

  // Holds `reading` until `done` holds, at most `limit` frames; returns the frames run
  // (limit + 1: never).
  template <class F>
  int Hold(glm::vec3 reading, F done, int limit = 600) {
    platform.SetAcceleration(reading);
    for (int i = 1; i <= limit; ++i) {
      RunFrames(1);
      if (done()) return i;
    }
    return limit + 1;
  }
  void Hold(glm::vec3 reading, int frames) {
    platform.SetAcceleration(reading);
    RunFrames(frames);
  }

  // From a shake phase to the answer shown: lie still, tap the check button.
  void CheckAnswer() {
    ASSERT_LE(Hold(cFaceUp, [&] { return Shown("Check"); }), 600) << "the check button never came";
    ASSERT_TRUE(Tap("Canvas/Check"));
    ASSERT_EQ(round->state, State::Check);
  }

  MainGameManager* round = nullptr;
  CardPile* pile = nullptr;
};

}  // namespace tov::testing
