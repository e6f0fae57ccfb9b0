#include "src/game/mind_image_filter.h"

#include <cmath>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/runtime/time_and_input.h"
#include "engine/rx/rx.h"
#include "engine/scene/game_object.h"
#include "src/motion/acceleration_state.h"
#include "src/sound/key_not_found_error.h"

namespace tov {

void MindImageFilter::ShowFace() {
  isShowFace = true;
  SoundManager::Instance()->PlaySe("Tovenra_answer");
}

void MindImageFilter::Reset() {
  isShowFace = false;
  shookValue = cFullValue;
  // Captures the handle, not this: the manager's handle outlives the scene.
  if (bgmHandle) Rx::Timer(cVolumeBackSeconds).Subscribe([handle = bgmHandle](std::int64_t) { handle->volume = 1.0f; });
}

float MindImageFilter::TwistAmount(float distortion, float exponent) {
  // A straight line and a distortion at or below 0 (which SetVal floors) keep the plain product.
  if (exponent == 1.0f || !(distortion > 0.0f)) return distortion * cTwistPerUnit;
  return cFullValue * cTwistPerUnit * std::pow(distortion / cFullValue, exponent);
}

void MindImageFilter::Start() {
  twist = GetGameObject().GetComponent<Twist>();
  shaker = GetGameObject().GetComponent<Shaker>();
  if (!twist || !shaker) {
    throw std::logic_error("MindImageFilter on \"" + GetGameObject().Path() + "\" needs a Twist and a Shaker");
  }
  try {
    bgmHandle = SoundManager::Instance()->PlayBgm("Tovenra_wait");
  } catch (const KeyNotFoundError& e) {
    // A clip that failed to load is missing; the round plays on without its music.
    Log::Error(std::string("MindImageFilter on \"") + GetGameObject().Path() + "\": " + e.what() +
               "; the round plays without its waiting music");
  }
  if (!bgmHandle) return;
  bgmHandle->volume = 1.0f;
  bgmHandle->FadeIn();
}

void MindImageFilter::Update() {
  Clock& clock = Time();
  const float dt = clock.DeltaTime();
  twist->SetVal(TwistAmount(shookValue, twistExponent));
  shaker->SetVal(shookValue);

  if (isShowFace) {
    if (shookValue > 0.0f) {
      // 0.98 per frame at the target rate; a longer frame decays proportionally more.
      const float frames = dt / (1.0f / static_cast<float>(clock.TargetFrameRate()));
      shookValue *= std::pow(cDecayBase, frames);
      if (shookValue < cSnapToZero) shookValue = 0.0f;
    }
    return;  // the twist holds still while the face is shown
  }

  const AccelerationState& a = *AccelerationState::Instance();
  bool shaking = false;
  if (a.IsStaidly() && a.IsFaceUp()) {
    if (a.StaidlyTime() > cStillSeconds) {
      if (shookValue < cFullValue) shookValue += dt * cReturnPerSecond;
      if (bgmHandle && bgmHandle->volume < 1.0f) bgmHandle->volume += cVolumeUpStep;
    }
  } else if (!(shookValue > 0.0f)) {
    // The limit the round watches for is exactly 0.
    shookValue = 0.0f;
  } else if (a.Average() > cShakeAverage) {
    shookValue -= a.Average() * cShakeRate * dt;
    if (bgmHandle && bgmHandle->volume > 0.0f) bgmHandle->volume -= cVolumeDownStep;
    shaking = true;
  }
  twist->Move();
  // Last, so that a missing clip's error leaves the distortion moved.
  if (shaking) SoundManager::Instance()->PlaySe("Tovenra_Howanmp3");
}

}  // namespace tov
