#include "src/game/mind_image_filter.h"

#include <cmath>
#include <stdexcept>

#include "engine/rx/rx.h"
#include "src/motion/acceleration_state.h"

namespace tov {

void MindImageFilter::ShowFace() {
  isShowFace = true;
  SoundManager::Instance()->PlaySe("Tovenra_answer");
}

void MindImageFilter::Reset() {
  isShowFace = false;
  shookValue = cFullValue;
  // Captures the handle, not this: the manager's handle outlives the scene.
  Rx::Timer(cVolumeBackSeconds).Subscribe([handle = bgmHandle](std::int64_t) { handle->volume = 1.0f; });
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
  bgmHandle = SoundManager::Instance()->PlayBgm("Tovenra_wait");
  bgmHandle->volume = 1.0f;
  bgmHandle->FadeIn();
}

void MindImageFilter::Update() {
  Clock& clock = Runtime::Current().GetClock();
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
  if (a.IsStaidly() && a.IsFaceUp()) {
    if (a.StaidlyTime() > cStillSeconds) {
      if (shookValue < cFullValue) shookValue += dt * cReturnPerSecond;
      if (bgmHandle->volume < 1.0f) bgmHandle->volume += cVolumeUpStep;
    }
  } else if (!(shookValue > 0.0f)) {
    // The limit the round watches for is exactly 0.
    shookValue = 0.0f;
  } else if (a.Average() > cShakeAverage) {
    shookValue -= a.Average() * cShakeRate * dt;
    if (bgmHandle->volume > 0.0f) bgmHandle->volume -= cVolumeDownStep;
    SoundManager::Instance()->PlaySe("Tovenra_Howanmp3");
  }
  twist->Move();
}

}  // namespace tov
