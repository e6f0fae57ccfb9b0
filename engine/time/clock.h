// The game clock: time since start, the current frame's duration, the frame counter, the
// fixed step and the target frame rate that platforms pace frames to.
//
// The clock is advanced once at the start of every frame and reads the same throughout
// it. Time is kept in double precision internally so that thousands of 1/60 s steps do
// not drift; readers get single precision, as game code computes in floats.
#pragma once

#include <cstdint>

namespace tov {

class Clock {
 public:
  static constexpr float cFixedDeltaTime = 0.02f;
  static constexpr int cDefaultTargetFrameRate = 60;
  // The longest a frame counts for, in seconds, unless one target frame is longer: a tab
  // back from the background, a debugger pause or a stalled device resumes as one long
  // frame instead of jumping the game clock and firing every timer due meanwhile at once.
  static constexpr double cMaxDeltaTime = 0.25;

  // Seconds since the first frame began; the same value throughout one frame.
  float Now() const { return static_cast<float>(now_); }
  double NowPrecise() const { return now_; }
  // Length of the current frame in seconds.
  float DeltaTime() const { return static_cast<float>(deltaTime_); }
  // The runtime's physics step length in seconds.
  float FixedDeltaTime() const { return cFixedDeltaTime; }
  // Index of the current frame; the first frame is 0.
  std::int64_t FrameCount() const { return frameCount_; }

  int TargetFrameRate() const { return targetFrameRate_; }
  // Values below 1 are taken as 1: a frame never lasts more than a second by design.
  void SetTargetFrameRate(int rate) { targetFrameRate_ = rate < 1 ? 1 : rate; }
  // The nominal frame length at the target rate, in seconds.
  double TargetFrameSeconds() const { return 1.0 / targetFrameRate_; }

  // Starts the next frame, `deltaSeconds` after the previous one, counted as at most
  // cMaxDeltaTime (or one target frame, if longer) and at least 0. The first call starts
  // frame 0 at time 0, whatever its delta.
  void Advance(double deltaSeconds);

  // Whether time `now` has reached `due`, which was set `span` seconds before it. Waits and
  // timers decide with this, so that n frames of 1/rate count as n/rate seconds even for
  // a delay written as a float (0.1f is 0.1 + 1.5e-9 s).
  static bool Reached(double now, double due, double span);

 private:
  double now_ = 0.0;
  double compensation_ = 0.0;
  double deltaTime_ = 0.0;
  std::int64_t frameCount_ = -1;
  int targetFrameRate_ = cDefaultTargetFrameRate;
};

}  // namespace tov
