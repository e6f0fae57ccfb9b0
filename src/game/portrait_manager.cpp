/*
 * Sets a portrait's five parts from a given row or at random, and blinks by swapping the eye
 * part's object for the closed-eyes object. Both ways of setting the parts finish by matching the
 * closed eyes to the eye, whose variant is read back from part 0. Update draws a chance on each
 * call, and Blink then plays out over later frames as a routine.
 */
#include "src/game/portrait_manager.h"

#include <stdexcept>
#include <string>

#include "engine/random/random.h"
#include "engine/scene/game_object.h"

namespace tov {

SpriteSelector& PortraitManager::Part(std::size_t i) const {
  if (!sprites[i]) {
    throw std::logic_error(GetGameObject().Path() + ": sprites[" + std::to_string(i) + "] is not set");
  }
  return *sprites[i];
}

GameObject& PortraitManager::BlinkObject() const {
  if (!blink) throw std::logic_error(GetGameObject().Path() + ": blink is not set");
  return *blink;
}

void PortraitManager::MatchBlinkToEye() {
  if (blinkParts.empty()) return;
  // The parts must be set first: an eye never shown reports -1 and ends in the range error below.
  const int eye = Part(0).Shown();
  if (eye < 0 || static_cast<std::size_t>(eye) >= blinkParts.size()) {
    throw std::out_of_range(GetGameObject().Path() + ": eye variant " + std::to_string(eye) +
                            " has no blinkParts entry (" + std::to_string(blinkParts.size()) + " given)");
  }
  auto* renderer = BlinkObject().GetComponent<SpriteRenderer>();
  if (!renderer) throw std::logic_error(BlinkObject().Path() + ": the blink has no SpriteRenderer");
  renderer->sprite = blinkParts[static_cast<std::size_t>(eye)];
}

void PortraitManager::ShowRow(const CardProperty& row) {
  for (std::size_t i = 0; i < cPartCount; ++i) Part(i).Show(row[i]);
  MatchBlinkToEye();
}

void PortraitManager::ShowAtRandom() {
  for (std::size_t i = 0; i < cPartCount; ++i) Part(i).ShowAtRamdom();
  MatchBlinkToEye();
}

void PortraitManager::Start() {
  if (isShowAtRandomOnStart) ShowAtRandom();
  BlinkObject().SetActive(false);
}

void PortraitManager::Update() {
  // The trigger needs a draw in [0, 1), and Random::Value() may answer 1. A 24-bit
  // integer scaled by 2^-24 is exact in a float and always below 1.
  constexpr int cSteps = 1 << 24;
  // With a chance of 0.01 per frame, 60 frames a second would start a blink about every 1.7 s on
  // average.
  float draw = static_cast<float>(Random::Range(cSteps)) / static_cast<float>(cSteps);
  // Running blinks are not checked: blinks started close together overlap.
  if (draw < cBlinkChance) StartRoutine(*this, Blink());
}

Routine PortraitManager::Blink() {
  co_await WaitForSeconds{cBlinkDelaySeconds};
  BlinkObject().SetActive(true);
  // No wait separates this from the line above, so the closed eyes replace the open ones within
  // one step of the routine.
  Part(0).GetGameObject().SetActive(false);
  co_await WaitForSeconds{cBlinkClosedSeconds};
  BlinkObject().SetActive(false);
  Part(0).GetGameObject().SetActive(true);
}

}  // namespace tov
