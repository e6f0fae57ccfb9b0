// One game in the main-game scene: draws the cards, watches the phone's attitude and the
// distortion, shows and hides the controls, reveals and judges the answer, fades to white
// between cards and ends the game when the pile is empty. The only mover of the states.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/enum_names.h"
#include "src/game/card_pile.h"
#include "src/game/mind_image_filter.h"

namespace tov {

class GameObject;

class MainGameManager : public Component {
 public:
  enum class State : std::int32_t {
    Shake = 0,
    Check = 1,
    Success = 2,
    FaceDown = 3,
    Failure = 4,
    GameEnd = 5,
    NotSet = 6
  };

  static constexpr int cCheckFrames = 10;
  static constexpr float cHardShakeAverage = 3.0f;
  static constexpr double cRecoverySeconds = 2.5;
  static constexpr double cFadeTickSeconds = 0.016;
  static constexpr float cFadeStep = 0.1f;
  static constexpr int cRowGameOver = 3;
  static constexpr int cRowTurnOver = 7;
  static constexpr int cRowShake = 8;

  Ref<CardPile> cardPile;
  Ref<MindImageFilter> mindImageFilter;
  Ref<GameObject> btnCheck;
  Ref<GameObject> btnSuccess;
  Ref<GameObject> btnFailure;
  Ref<GameObject> answer;
  Ref<GameObject> black;
  Ref<GameObject> white;
  Ref<GameObject> btnMenu;
  Ref<GameObject> menu;

  bool isFading = false;
  bool isFading2 = false;
  std::int32_t checkCounter = 0;
  State state = State::NotSet;

  // The wiring; the scene's CardPile must have started (built its deck) before this.
  void Start() override;
  void Update() override;

  template <class V>
  void fields(V& v) {
    v.Required("cardPile", cardPile);
    v.Required("mindImageFilter", mindImageFilter);
    v.Required("btnCheck", btnCheck);
    v.Required("btnSuccess", btnSuccess);
    v.Required("btnFailure", btnFailure);
    v("answer", answer);
    v("black", black);
    v("white", white);
    v("btnMenu", btnMenu);
    v("menu", menu);
    v("isFading", isFading);
    v("isFading2", isFading2);
    v("checkCounter", checkCounter);
    v("state", state);
  }

 private:
  void HideAll();
  void FadeIn();
  void FadeOut();
  void StartRecoveryTimer();
  void SetAnswerText();
  void OnStateEntered(State entered);
  void OnLimit();

  // The state whose entry actions ran last. A click sets the state before its entry runs
  // (the observation delivers after the updates), so the update moves on from Success or
  // Failure only once their entries have discarded the card or shown their message.
  State enteredState_ = State::NotSet;
};

template <>
struct EnumNames<MainGameManager::State> {
  static constexpr std::array<std::string_view, 7> cNames{"Shake",   "Check",   "Success", "FaceDown",
                                                          "Failure", "GameEnd", "NotSet"};
};

}  // namespace tov
