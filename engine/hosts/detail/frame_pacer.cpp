#include "engine/hosts/detail/frame_pacer.h"

#include <algorithm>

namespace tov {

void FramePacer::SetTargetRate(double targetHz) {
  intervalMs_ = targetHz > 0.0 ? 1000.0 / targetHz : 0.0;
  nextMs_ = -1.0;
}

bool FramePacer::ShouldRun(double nowMs) {
  TrackDisplayPeriod(nowMs);
  if (intervalMs_ <= 0.0) return true;
  if (nextMs_ < 0.0) {
    nextMs_ = nowMs + intervalMs_;
    return true;
  }
  // Timestamps jitter around the vsync. Without slack a 120 Hz callback landing a hair
  // before the 60 Hz deadline is skipped and the next one taken: the average holds but
  // frames alternate 8 ms and 25 ms apart, which reads as judder. The slack must stay
  // under one display period, or the callback before the deadline wins instead (at
  // 240 Hz a quarter of a 60 Hz frame is a whole refresh).
  const double slack = displayPeriodMs_ > 0.0 ? std::min(intervalMs_ * 0.25, displayPeriodMs_ * 0.5) : 0.0;
  if (nowMs < nextMs_ - slack) return false;
  // Advance from the deadline, not from now, so early runs inside the slack do not drift
  // the average. After a stall, re-anchor rather than run every callback to catch up.
  nextMs_ += intervalMs_;
  if (nowMs > nextMs_) nextMs_ = nowMs + intervalMs_;
  return true;
}

void FramePacer::TrackDisplayPeriod(double nowMs) {
  const double gap = sawCallback_ ? nowMs - lastCallbackMs_ : 0.0;
  sawCallback_ = true;
  lastCallbackMs_ = nowMs;
  if (gap <= 0.0 || gap > cStallMs) return;
  displayPeriodMs_ = displayPeriodMs_ > 0.0 ? displayPeriodMs_ + (gap - displayPeriodMs_) * cDisplaySmoothing : gap;
}

}  // namespace tov
