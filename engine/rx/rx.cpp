/*
 * Runs time-based event streams as callbacks polled by the one live scheduler. Subscribing to
 * Timer or Interval adds a closure to it, and Tick calls that closure each frame until it returns
 * false. Ending a subscription only sets a shared flag, which the closure checks on its next call.
 * Range delivers during the subscribe call and needs no scheduler.
 */
#include "engine/rx/rx.h"

#include <cassert>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/component.h"

namespace tov {
namespace {
RxScheduler* gCurrentScheduler = nullptr;
}  // namespace

const Subscription& Subscription::AddTo(Component& owner) const {
  // Holds the shared state, not this handle, so a temporary Subscription can be tied to an owner.
  owner.AddCleanup([state = state_] {
    if (state) state->disposed = true;
  });
  return *this;
}

RxScheduler::RxScheduler(const Clock& clock) : clock_(clock) {
  assert(!gCurrentScheduler && "RxScheduler: only one run's scheduler may exist at a time");
  gCurrentScheduler = this;
}

RxScheduler::~RxScheduler() { gCurrentScheduler = nullptr; }

RxScheduler& RxScheduler::Current() {
  assert(gCurrentScheduler && "RxScheduler::Current: no runtime is running");
  return *gCurrentScheduler;
}

void RxScheduler::Tick() {
  if (!added_.empty()) {
    for (auto& t : added_) ticks_.push_back(std::move(t));
    added_.clear();
  }
  // Streams subscribed during this walk go to added_ and start next frame.
  std::size_t keep = 0;
  // Surviving ticks slide down in order: if the second of three ends, the third moves to index 1
  // and the resize leaves two.
  for (std::size_t i = 0; i < ticks_.size(); ++i) {
    bool alive = false;
    try {
      alive = ticks_[i]();
    } catch (const std::exception& e) {
      rxdetail::ReportHandlerFailure(e.what());
      alive = true;
    } catch (...) {
      rxdetail::ReportHandlerFailure("a non-standard exception");
      alive = true;
    }
    if (alive) {
      if (keep != i) ticks_[keep] = std::move(ticks_[i]);
      ++keep;
    }
  }
  ticks_.resize(keep);
}

namespace rxdetail {

RxScheduler& CurrentScheduler() { return RxScheduler::Current(); }
double Now() { return RxScheduler::Current().GetClock().NowPrecise(); }
std::int64_t FrameCount() { return RxScheduler::Current().GetClock().FrameCount(); }

void ReportHandlerFailure(const char* what) { Log::Error(std::string("event stream handler threw: ") + what); }

}  // namespace rxdetail

namespace Rx {

Observable<std::int64_t> Timer(double seconds) {
  return Observable<std::int64_t>([seconds](const Observer<std::int64_t>& down) {
    double due = rxdetail::Now() + seconds;
    std::int64_t startFrame = rxdetail::FrameCount();
    rxdetail::CurrentScheduler().Add([down, due, seconds, startFrame] {
      if (!down.Live()) return false;
      // The frame test makes even a zero-second timer wait for a later frame than the one it was
      // subscribed in.
      if (rxdetail::FrameCount() <= startFrame || !Clock::Reached(rxdetail::Now(), due, seconds)) return true;
      // Completes even when the handler throws, or the timer would fire again every frame.
      try {
        down.OnNext(0);
      } catch (...) {
        down.OnCompleted();
        // Tick logs this and keeps the closure, which finds the subscription ended on the next
        // frame and is dropped.
        throw;
      }
      down.OnCompleted();
      return false;
    });
  });
}

Observable<std::int64_t> Interval(double seconds) {
  return Observable<std::int64_t>([seconds](const Observer<std::int64_t>& down) {
    double start = rxdetail::Now();
    auto next = std::make_shared<std::pair<double, std::int64_t>>(start + seconds, 0);
    std::int64_t startFrame = rxdetail::FrameCount();
    rxdetail::CurrentScheduler().Add([down, next, seconds, start, startFrame] {
      if (!down.Live()) return false;
      if (rxdetail::FrameCount() <= startFrame || !Clock::Reached(rxdetail::Now(), next->first, next->first - start))
        return true;
      // Step on before delivering, so a handler that throws does not get the same value again.
      std::int64_t value = next->second++;
      // Steps from the due time, not from now, so lateness does not add up. With 0.5 seconds from
      // 0, a first frame at 1.2 delivers 0 and the next delivers 1, already due at 1.0.
      next->first += seconds;
      down.OnNext(value);
      return down.Live();
    });
  });
}

Observable<int> Range(int start, int count) {
  return Observable<int>([start, count](const Observer<int>& down) {
    // A zero or negative count only completes; disposal midway stops the loop.
    for (int i = 0; i < count && down.Live(); ++i) down.OnNext(start + i);
    down.OnCompleted();
  });
}

}  // namespace Rx
}  // namespace tov
