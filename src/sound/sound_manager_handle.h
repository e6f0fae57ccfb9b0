// SoundManager::Handle: a caller's grip on one sound channel. The manager owns one per
// channel (17 in all) for its whole life; every start on a channel goes through the same
// handle, and `frame` and `index` tell which start it last stands for.
//
// The handle carries the sound's own volume (multiplied with the user's volume by the
// manager's per-frame pass), BGM loop points, a validity flag the manager keeps up to
// date, and two callbacks. Fades are step routines on SoundManager::Instance(): one step
// per frame, each moving `volume` by (1 ÷ fadeDuration) × the fixed time step, so their
// length in frames does not depend on the frame rate.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/routine/routine.h"
#include "src/sound/bgm_define.h"
#include "src/sound/sound_manager.h"

namespace tov {

class SoundManager::Handle {
 public:
  // A fade counts as at its bound within this distance of it. It absorbs float rounding:
  // 0.02f is a little under 0.02, so 50 exact steps would stop just short of 1 and a
  // fade of fadeDuration would take one frame more than ⌈fadeDuration ÷ step⌉.
  static constexpr float cFadeBoundTolerance = 1e-5f;

  float volume = 1.0f;                          // the sound's own gain, nominally 0 to 1
  float fadeDuration = 1.0f;                    // seconds of fixed steps for a full fade between 0 and 1
  std::int64_t frame = 0;                       // frame counter at the last start; 0 after ResetParams
  std::int32_t index = -1;                      // clip index of the last start; -1 before the first
  std::optional<BgmDefine> bgmDefine;           // applied only on the BGM handle
  bool isValid = false;                         // from a start until the manager sees the channel finished
  std::optional<RoutineHandle> fadeInRoutine;   // the fade-in last started (may have ended)
  std::optional<RoutineHandle> fadeOutRoutine;  // the fade-out last started (may have ended)
  std::function<void()> completeCallback;       // invoked when the manager sees the channel finished
  std::function<void()> fadeOutCallback;        // invoked once when a fade-out reaches 0

  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  // Starts a fade towards 1; its first step runs inside this call.
  void FadeIn();
  // Starts a fade towards 0; its first step runs inside this call. The callback (or none)
  // replaces any earlier one; at a volume of 0 it is invoked before this call returns.
  void FadeOut();
  void FadeOut(std::function<void()> fadeoutCallback);
  // Volume and fade duration back to 1, frame 0, no loop points, both fades stopped.
  // Keeps index, isValid and both callbacks.
  void ResetParams();
  // Creates the loop points if there are none and sets them.
  void SetBgmLoop(float loopTime, float endTime);
  // One completion callback at a time: a later call (with none too) replaces it.
  void OnComplete(std::function<void()> action);
  void callCompleteCallback();
  bool IsValid() const { return isValid; }
  void IsValid(bool value) { isValid = value; }

  // For the state dump of the BGM handle.
  template <class V>
  void fields(V& v) {
    v("volume", volume);
    v("fadeDuration", fadeDuration);
    v("frame", frame);
    v("index", index);
    v("isValid", isValid);
  }

 private:
  friend class SoundManager;  // the only maker of handles
  Handle() = default;

  float FadeStep() const;
  Routine fadeIn();
  Routine fadeOut();
};

}  // namespace tov
