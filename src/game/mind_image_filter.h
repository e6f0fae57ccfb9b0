// How strong the portrait's distortion is: shaking wears it away (and lowers the waiting
// music), face-up stillness brings it back, and after the reveal it decays to nothing.
// Lives on the camera object next to the Twist and Shaker it drives.
#pragma once

#include "src/effects/shaker.h"
#include "src/effects/twist.h"
#include "src/sound/sound_manager_handle.h"

namespace tov {

class MindImageFilter : public Component {
 public:
  static constexpr float cFullValue = 100.0f;
  static constexpr float cTwistPerUnit = 0.001f;
  static constexpr float cStillSeconds = 1.5f;
  static constexpr float cReturnPerSecond = 5.0f;
  static constexpr float cVolumeUpStep = 0.01f;
  static constexpr float cShakeAverage = 1.5f;
  static constexpr float cShakeRate = 4.0f;
  static constexpr float cVolumeDownStep = 0.04f;
  static constexpr float cDecayBase = 0.98f;
  static constexpr float cSnapToZero = 0.1f;
  static constexpr double cVolumeBackSeconds = 2.0;

  Ref<Twist> twist;
  Ref<Shaker> shaker;
  float shookValue = cFullValue;
  // The waiting music's handle; it belongs to the persistent SoundManager, which outlives us.
  SoundManager::Handle* bgmHandle = nullptr;
  bool isShowFace = false;
  // The twist's curve over the distortion: the twist amount is 0.1 * (shookValue / 100)
  // raised to this power. 1 is a straight line (0.001 per unit); below 1 the twist holds
  // on longer as the distortion falls and still clears to nothing at 0. Scene data.
  float twistExponent = 1.0f;

  bool IsOnLimit() const { return shookValue == 0.0f && !isShowFace; }

  // Reveals the answer: the distortion decays to 0 from now on.
  void ShowFace();
  // A fresh, fully distorted start for a new card; the music is back to full 2 s later.
  void Reset();

  // Takes the effects of this object and starts the waiting music.
  void Start() override;
  void Update() override;

  // The twist amount at `distortion` on the curve of `exponent` (see twistExponent).
  static float TwistAmount(float distortion, float exponent);

  template <class V>
  void fields(V& v) {
    v("shookValue", shookValue);
    v("isShowFace", isShowFace);
    v("twistExponent", twistExponent);
  }
};

}  // namespace tov
