#include "engine/time/clock.h"

namespace tov {

void Clock::Advance(double deltaSeconds) {
  ++frameCount_;
  deltaTime_ = deltaSeconds;
  if (frameCount_ == 0) return;
  // Compensated summation: a long run of 1/60 s steps lands on whole seconds exactly.
  double y = deltaSeconds - compensation_;
  double t = now_ + y;
  compensation_ = (t - now_) - y;
  now_ = t;
}

}  // namespace tov
