#include "src/sound/sound_manager_handle.h"

#include <cassert>
#include <utility>

#include "engine/runtime/time_and_input.h"

namespace tov {

namespace {

SoundManager& RoutineOwner() {
  SoundManager* manager = SoundManager::Instance();
  assert(manager && "SoundManager::Handle: fades need a live SoundManager to run on");
  return *manager;
}

}  // namespace

float SoundManager::Handle::FadeStep() const { return (1.0f / fadeDuration) * Time().FixedDeltaTime(); }

Routine SoundManager::Handle::fadeIn() {
  while (volume < 1.0f - cFadeBoundTolerance) {
    volume += FadeStep();
    co_await NextFrame{};
  }
  volume = 1.0f;
  fadeInRoutine.reset();
}

Routine SoundManager::Handle::fadeOut() {
  while (volume > cFadeBoundTolerance) {
    volume -= FadeStep();
    co_await NextFrame{};
  }
  volume = 0.0f;
  fadeOutRoutine.reset();
  if (fadeOutCallback) {
    // A copy, so that a callback which starts another fade-out cannot free itself mid-call.
    std::function<void()> callback = fadeOutCallback;
    callback();
    fadeOutCallback = nullptr;
  }
}

void SoundManager::Handle::FadeIn() {
  // The first step runs (and may clear fadeInRoutine) before the reference is stored.
  fadeInRoutine = StartRoutine(RoutineOwner(), fadeIn());
}

void SoundManager::Handle::FadeOut() { FadeOut(nullptr); }

void SoundManager::Handle::FadeOut(std::function<void()> fadeoutCallback) {
  fadeOutCallback = std::move(fadeoutCallback);
  fadeOutRoutine = StartRoutine(RoutineOwner(), fadeOut());
}

void SoundManager::Handle::ResetParams() {
  volume = 1.0f;
  fadeDuration = 1.0f;
  frame = 0;
  bgmDefine.reset();
  if (fadeInRoutine) {
    StopRoutine(*fadeInRoutine);
    fadeInRoutine.reset();
  }
  if (fadeOutRoutine) {
    StopRoutine(*fadeOutRoutine);
    fadeOutRoutine.reset();
  }
}

void SoundManager::Handle::SetBgmLoop(float loopTime, float endTime) {
  if (!bgmDefine) bgmDefine.emplace();
  bgmDefine->loopTime = loopTime;
  bgmDefine->endTime = endTime;
}

void SoundManager::Handle::OnComplete(std::function<void()> action) { completeCallback = std::move(action); }

void SoundManager::Handle::callCompleteCallback() {
  if (!completeCallback) return;
  // A copy, so that a callback which replaces itself through OnComplete stays alive to the end.
  std::function<void()> callback = completeCallback;
  callback();
}

}  // namespace tov
