// Turns accelerometer readings into the judgements that drive the game: shaken, still,
// face up, face down, and how long the phone has gone without a shake.
//
// The window is counted in frames: the lengths of the last cWindowLength readings.
#pragma once

#include <array>
#include <cfloat>
#include <memory>
#include <vector>

#include "src/core/singleton_behaviour.h"

namespace tov {

class AccelerationState : public SingletonBehaviour<AccelerationState> {
 public:
  static constexpr std::size_t cWindowLength = 10;
  static constexpr float cShakeThreshold = 1.1f;
  static constexpr float cStillLower = 0.94f;
  static constexpr float cStillUpper = 1.02f;
  static constexpr float cStillTimeCeiling = 999.0f;
  static constexpr float cFaceDownThreshold = 0.95000005f;
  static constexpr double cFaceUpThreshold = -0.9500000190734863;  // -0.95f, compared in double

  using Signals = std::array<bool, 3>;

  AccelerationState();

  // Mean of the window, summed oldest first; 0 for an empty window.
  float Average() const;
  // Average strictly within (0.94, 1.02).
  bool IsStaidly() const;
  // Seconds since the last shake, 0..999; 0 until the first shake of the run.
  float StaidlyTime() const;
  // The current reading's z against the face thresholds.
  bool IsFaceDown() const;
  bool IsFaceUp() const;

  // Debug flags that no game logic reads; the setter shares the caller's array.
  const std::shared_ptr<Signals>& DebugSignal() const { return debugSignal; }
  void SetDebugSignal(std::shared_ptr<Signals> signals) { debugSignal = std::move(signals); }

  void Update() override;

  template <class V>
  void fields(V& v) {
    v("magnitudes", magnitudes);
    v("debugSignal", debugSignal);
    v("lastShookTime", lastShookTime);
  }

 private:
  std::vector<float> magnitudes;
  std::shared_ptr<Signals> debugSignal = std::make_shared<Signals>();
  float lastShookTime = FLT_MAX;
};

}  // namespace tov
