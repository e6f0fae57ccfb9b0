#include "engine/time/clock.h"

namespace tov {

void Clock::Advance(double deltaSeconds) {
  ++frameCount_;
  deltaTime_ = deltaSeconds;
  if (frameCount_ > 0) now_ += deltaSeconds;
}

}  // namespace tov
