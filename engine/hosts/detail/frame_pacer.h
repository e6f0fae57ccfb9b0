// Decides which display refresh callbacks run a game frame.
//
// The browser calls back once per display refresh (60, 90, 120, 144 Hz...), while the game
// targets a fixed rate (60, or 30 while the phone lies idle). On a fast display some
// callbacks must be skipped, evenly, so frames keep a steady cadence and the long-run
// average stays on target. Platform-neutral, so it is tested against simulated displays.
#pragma once

namespace tov {

class FramePacer {
 public:
  // Callback gaps longer than this (hidden tab, debugger) say nothing about the display.
  static constexpr double cStallMs = 100.0;
  // Weight of each new callback gap in the smoothed display period.
  static constexpr double cDisplaySmoothing = 0.1;

  // `targetHz` 0 or below runs every callback.
  explicit FramePacer(double targetHz) { SetTargetRate(targetHz); }

  // Takes effect at the next callback, which runs and re-anchors the cadence.
  void SetTargetRate(double targetHz);
  // Milliseconds between game frames; 0 when uncapped.
  double IntervalMs() const { return intervalMs_; }
  // The smoothed time between callbacks in milliseconds; 0 until two have been seen.
  double DisplayPeriodMs() const { return displayPeriodMs_; }

  // Call on every display callback, skipped ones included; `nowMs` is the callback's
  // timestamp. True when this callback should run a game frame.
  bool ShouldRun(double nowMs);

 private:
  void TrackDisplayPeriod(double nowMs);

  double intervalMs_ = 0.0;
  double nextMs_ = -1.0;  // the next frame's deadline; negative: re-anchor
  bool sawCallback_ = false;
  double lastCallbackMs_ = 0.0;
  double displayPeriodMs_ = 0.0;
};

}  // namespace tov
