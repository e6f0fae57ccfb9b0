#include "engine/time/clock.h"

#include <algorithm>

namespace tov {

void Clock::Advance(double deltaSeconds) {
  ++frameCount_;
  // Written so that a NaN from a broken timer counts as 0.
  deltaSeconds = deltaSeconds > 0.0 ? std::min(deltaSeconds, std::max(cMaxDeltaTime, TargetFrameSeconds())) : 0.0;
  deltaTime_ = deltaSeconds;
  if (frameCount_ == 0) return;
  // Compensated summation: a long run of 1/60 s steps lands on whole seconds exactly.
  double y = deltaSeconds - compensation_;
  double t = now_ + y;
  compensation_ = (t - now_) - y;
  now_ = t;
}

bool Clock::Reached(double now, double due, double span) {
  // A float delay is off by up to 2^-24 of itself (6e-8); allow twice that, plus a
  // nanosecond for the clock's own sums. Both stay far below a frame for any real delay.
  constexpr double cRelativeSlack = 1.2e-7;
  constexpr double cAbsoluteSlack = 1e-9;
  return now + cAbsoluteSlack + (span > 0 ? span : -span) * cRelativeSlack >= due;
}

}  // namespace tov
