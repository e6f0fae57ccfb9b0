/*
 * Runs the rounds as a state machine: clicks, the phone's attitude and the pile move `state`, and
 * an observer on that field runs the entry actions of the state it finds. The fades carry the time
 * between cards: FadeIn whitens the screen and then resets the distortion and draws a card, while
 * FadeOut goes back to Shake and clears the white. Update and the fades share isFading and
 * isFading2, so that a fade under way is not started again on the next frame.
 */
#include "src/game/main_game_manager.h"

#include <glm/vec4.hpp>
#include <stdexcept>
#include <string>

#include "engine/rx/rx.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/core/vibration.h"
#include "src/motion/acceleration_state.h"
#include "src/sound/sound_manager.h"
#include "src/ui/message.h"

namespace tov {

void MainGameManager::Start() {
  menu->SetActive(false);
  state = State::Shake;
  cardPile->Drow();

  ClicksOfButtonOn(btnCheck)
      .Subscribe([this](const Unit&) {
        state = State::Check;
        SetAnswerText();
      })
      .AddTo(*this);
  ClicksOfButtonOn(btnSuccess).Subscribe([this](const Unit&) { state = State::Success; }).AddTo(*this);
  ClicksOfButtonOn(btnFailure).Subscribe([this](const Unit&) { state = State::Failure; }).AddTo(*this);

  MindImageFilter* filter = mindImageFilter.Get();
  Rx::EveryValueChanged(*filter, [filter] {
    return filter->IsOnLimit();
  }).Subscribe([this](const bool&) {
      OnLimit();
    }).AddTo(*this);

  ClicksOfButtonOn(btnMenu)
      .Subscribe([this](const Unit&) {
        menu->SetActive(true);
        SoundManager::Instance()->PlaySe("Tovenra_Chari");
      })
      .AddTo(*this);

  Rx::EveryValueChanged(GetGameObject(), [this] {
    return state;
  }).Subscribe([this](const State& entered) {
      OnStateEntered(entered);
    }).AddTo(*this);

  CardPile* pile = cardPile.Get();
  Rx::EveryValueChanged(*pile, [pile] { return pile->IsCardEmpty(); })
      .Where([](const bool& empty) { return empty; })
      .Subscribe([this](const bool&) { state = State::GameEnd; })
      .AddTo(*this);
}

void MainGameManager::Update() {
  const AccelerationState& a = *AccelerationState::Instance();
  if (state == State::Shake && a.IsStaidly() && a.IsFaceUp()) {
    // Counts frames in a row: the button appears on the eleventh still, face-up frame, when the
    // count passes 10, and a single frame that fails the test hides it and starts the count over.
    ++checkCounter;
  } else {
    checkCounter = 0;
  }
  btnCheck->SetActive(checkCounter > cCheckFrames);

  if (state == State::Success && enteredState_ == State::Success && a.IsFaceDown()) state = State::FaceDown;
  // Turning the phone up too early has to wait here until FadeIn has completed, since that is when
  // the next card is drawn. FadeOut leaves FaceDown at once, so the call is made once.
  if (state == State::FaceDown && a.IsFaceUp() && !isFading) FadeOut();
  if (state == State::Failure && enteredState_ == State::Failure && a.Average() > cHardShakeAverage && !isFading2) {
    // The state stays Failure until the timer calls FadeOut, and the shaking may go on all that
    // time. Without this flag each hard-shaken frame would start another fade and another timer.
    isFading2 = true;
    FadeIn();
    StartRecoveryTimer();
  }
}

void MainGameManager::HideAll() {
  for (const Ref<GameObject>* object : {&btnCheck, &btnSuccess, &btnFailure, &answer, &black, &white})
    (*object)->SetActive(false);
}

void MainGameManager::SetAnswerText() {
  Text* label = answer->GetComponent<Text>();
  if (!label) throw std::invalid_argument("MainGameManager: answer \"" + answer->Path() + "\" has no Text");
  label->text = std::to_string(cardPile->Answer());
}

void MainGameManager::OnStateEntered(State entered) {
  enteredState_ = entered;
  switch (entered) {
    case State::Shake:
      HideAll();
      Message::Instance()->Reset();
      SoundManager::Instance()->PlaySe("Tovenra_change");
      break;
    case State::Check:
      for (const Ref<GameObject>* object : {&black, &answer, &btnSuccess, &btnFailure}) (*object)->SetActive(true);
      SetAnswerText();
      mindImageFilter->ShowFace();
      Message::Instance()->Reset();
      break;
    case State::Success:
      vibration::Short();
      // A failed card is not discarded here, unlike a successful one.
      cardPile->Discard();
      // With both verdict buttons gone, the same card cannot be judged a second time.
      btnSuccess->SetActive(false);
      btnFailure->SetActive(false);
      Message::Instance()->Show(cRowTurnOver);
      break;
    case State::FaceDown:
      FadeIn();
      break;
    case State::Failure:
      vibration::Long();
      btnSuccess->SetActive(false);
      btnFailure->SetActive(false);
      Message::Instance()->Show(cRowShake);
      break;
    case State::GameEnd:
      Message::Instance()->Show(cRowGameOver);
      mindImageFilter->SetEnabled(false);
      HideAll();
      break;
    case State::NotSet:
      break;
  }
}

void MainGameManager::OnLimit() {
  // The observer reports a change in either direction, so leaving the limit also leads here and
  // has to be ignored.
  if (state != State::Shake || !mindImageFilter->IsOnLimit()) return;
  SoundManager& sound = *SoundManager::Instance();
  sound.StopSe();
  sound.PlaySe("Tovenra_Powaowa");
  vibration::Long();
  FadeIn();
  StartRecoveryTimer();
}

void MainGameManager::StartRecoveryTimer() {
  // FadeIn needs about ten ticks of 0.016 s, so the new card is in place well before these 2.5 s
  // are over.
  Rx::Timer(cRecoverySeconds).Subscribe([this](std::int64_t) { FadeOut(); }).AddTo(*this);
}

// The fades read the alpha back from the image on every tick and never clamp it. Their
// streams end with this component, so a scene left mid-fade touches nothing of it.
void MainGameManager::FadeIn() {
  isFading = true;
  white->SetActive(true);
  Ref<Image> image = white->GetComponent<Image>();
  image->color = glm::vec4(0.0f);
  // The alpha is tested before each step, so the stream completes on the first tick that finds it
  // at 1 or more. A vanished image ends the stream the same way, before the step could use it.
  Rx::Interval(cFadeTickSeconds)
      .TakeWhile([image](std::int64_t) { return image && image->color.a < 1.0f; })
      .Subscribe([image](std::int64_t) { image->color = glm::vec4(1.0f, 1.0f, 1.0f, image->color.a + cFadeStep); },
                 [this] {
                   isFading = false;
                   // The distortion returns to full and the card changes only now, once the white
                   // has reached full strength.
                   mindImageFilter->Reset();
                   cardPile->Drow();
                 })
      .AddTo(*this);
}

void MainGameManager::FadeOut() {
  isFading = true;
  state = State::Shake;
  white->SetActive(true);
  Ref<Image> image = white->GetComponent<Image>();
  image->color = glm::vec4(1.0f);
  Rx::Interval(cFadeTickSeconds)
      .TakeWhile([image](std::int64_t) { return image && image->color.a > 0.0f; })
      .Subscribe([image](std::int64_t) { image->color = glm::vec4(1.0f, 1.0f, 1.0f, image->color.a - cFadeStep); },
                 [this] {
                   isFading = false;
                   // Cleared here and not at the end of FadeIn, so one failure's white-out, wait
                   // and return count as a single recovery.
                   isFading2 = false;
                   white->SetActive(false);
                 })
      .AddTo(*this);
}

}  // namespace tov
