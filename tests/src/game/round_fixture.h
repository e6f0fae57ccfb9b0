// The main-game round on a small scene in the test's asset folder: a card pile, the camera
// with Twist, Shaker and MindImageFilter, a canvas with the round's buttons, labels, the
// white fade image and a message line, and the round itself; the stand-in "Girl" and
// "Boy" portraits; a persistent "Instance" with the sound manager (on one-second clips of
// the game's names) and the acceleration state; the accelerometer set by the test.
#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/main_game_manager.h"
#include "src/motion/acceleration_state.h"
#include "src/sound/sound_manager.h"
#include "src/ui/message.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/src/game/cards_fixture.h"

namespace tov::testing {

inline constexpr glm::vec3 cFaceUpStill{0.0f, 0.0f, -1.0f};
inline constexpr glm::vec3 cFaceDown{0.0f, 0.0f, 1.0f};
// A reading of length g, neither face up nor face down: the window's average becomes g.
inline glm::vec3 Shaking(float g) { return {g, 0.0f, 0.0f}; }

class RoundTest : public CardsTest {
 protected:
  using State = MainGameManager::State;

  RoundTest() {
    for (const char* se : {"Tovenra_change", "Tovenra_Powaowa", "Tovenra_Chari", "Tovenra_answer", "Tovenra_Howanmp3"})
      WriteClip("Audio/SE/" + std::string(se) + ".wav");
    WriteClip("Audio/BGM/Tovenra_wait.wav");
    WriteAsset("scenes/Filter.json", nlohmann::json{{"objects", {CameraObject()}}}.dump());
    WriteAsset("scenes/Round.json", RoundScene().dump());
    platform.SetAcceleration(cFaceUpStill);
    GameObject& instance = runtime->CreateObject("Instance");
    instance.MarkPersistent();
    sound = &instance.AddComponent<SoundManager>();
    instance.AddComponent<AccelerationState>();
  }

  // Loads the camera with its effects and MindImageFilter alone.
  MindImageFilter& LoadFilter() {
    runtime->LoadSceneNow("Filter");
    filter = runtime->Find("Camera")->GetComponent<MindImageFilter>();
    return *filter;
  }

  // Loads the whole round; its Start runs in the next frame.
  MainGameManager& LoadRound() {
    runtime->LoadSceneNow("Round");
    filter = runtime->Find("Camera")->GetComponent<MindImageFilter>();
    pile = runtime->Find("Pile")->GetComponent<CardPile>();
    round = runtime->Find("Round")->GetComponent<MainGameManager>();
    return *round;
  }

  GameObject& Canvas(const std::string& child) const { return *runtime->Find("Canvas")->FindChild(child); }
  bool Shown(const std::string& child) const { return Canvas(child).ActiveSelf(); }
  bool Click(const std::string& child) { return Canvas(child).GetComponent<Button>()->Click(); }
  const std::string& MessageLine() const { return Canvas("MessageLine").GetComponent<Text>()->text; }
  float WhiteAlpha() const { return Canvas("White").GetComponent<Image>()->color.a; }

  // The sound-effect channels now playing `clip`.
  int PlayingSe(const std::string& clip) const {
    int count = 0;
    for (AudioSource* source : sound->GetGameObject().GetComponents<AudioSource>())
      count += source != &sound->GetBgmAudioSource() && source->IsPlaying() && source->Clip() &&
               source->Clip()->Name() == clip;
    return count;
  }
  int PlayingSeTotal() const {
    int count = 0;
    for (AudioSource* source : sound->GetGameObject().GetComponents<AudioSource>())
      count += source != &sound->GetBgmAudioSource() && source->IsPlaying();
    return count;
  }

  // Runs frames until `done` holds, at most `limit`; returns how many ran (limit + 1: never).
  template <class F>
  int RunUntil(F done, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      RunFrames(1);
      if (done()) return i;
    }
    return limit + 1;
  }

  // From the start of a round to the answer shown (state Check entered).
  void CheckAnswer() {
    platform.SetAcceleration(cFaceUpStill);
    ASSERT_LE(RunUntil([&] { return Shown("Check"); }, 30), 30);
    ASSERT_TRUE(Click("Check"));
    RunFrames(1);
    ASSERT_EQ(round->state, State::Check);
  }

  SoundManager* sound = nullptr;
  MindImageFilter* filter = nullptr;
  CardPile* pile = nullptr;
  MainGameManager* round = nullptr;

 private:
  void WriteClip(const std::string& relative) {
    WriteFile(assets / relative, Pcm16Wav(1, 4000, std::vector<float>(4000, 0.25f)));
  }

  static nlohmann::json Component(const char* type, nlohmann::json fields = nlohmann::json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
  }

  static nlohmann::json CameraObject() {
    return {{"name", "Camera"},
            {"components", {Component("Twist"), Component("Shaker"), Component("MindImageFilter")}}};
  }

  static nlohmann::json RoundScene() {
    using nlohmann::json;
    auto widget = [](const char* name, json components) { return json{{"name", name}, {"components", components}}; };
    json canvas = {
        {"name", "Canvas"},
        {"children",
         {widget("Check", {Component("Button")}), widget("Success", {Component("Button")}),
          widget("Failure", {Component("Button")}), widget("Answer", {Component("Text", {{"text", "?"}})}),
          widget("Black", {Component("Image", {{"color", {0, 0, 0, 1}}})}), widget("White", {Component("Image")}),
          widget("MenuButton", {Component("Button")}), widget("Menu", json::array()),
          widget("MessageLine", {Component("Text", {{"text", "placeholder"}}), Component("TranslationManager"),
                                 Component("Message", {{"textField", "Canvas/MessageLine"}})})}}};
    json round = widget("Round", {Component("MainGameManager", {{"cardPile", "Pile"},
                                                                {"mindImageFilter", "Camera"},
                                                                {"btnCheck", "Canvas/Check"},
                                                                {"btnSuccess", "Canvas/Success"},
                                                                {"btnFailure", "Canvas/Failure"},
                                                                {"answer", "Canvas/Answer"},
                                                                {"black", "Canvas/Black"},
                                                                {"white", "Canvas/White"},
                                                                {"btnMenu", "Canvas/MenuButton"},
                                                                {"menu", "Canvas/Menu"}})});
    // The pile comes first: it builds its deck before the round's wiring draws.
    return {{"objects", {widget("Pile", {Component("CardPile")}), CameraObject(), canvas, round}}};
  }
};

}  // namespace tov::testing
