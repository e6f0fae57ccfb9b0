// Step routines: coroutines that run across frames on a component.
//
//   Routine Blink() { Close(); co_await WaitForSeconds{0.1f}; Open(); }
//   RoutineHandle h = StartRoutine(*this, Blink());
//
// The first step runs inside the call that makes the routine (before StartRoutine even
// sees it); later steps resume in the frame's event step, never in the frame the routine
// suspended in. Awaiters: WaitForSeconds (game time), NextFrame, WaitUntil. A routine
// ends with its component: it is never resumed after the component is destroyed.
// StopRoutine on an ended routine does nothing; a routine that stops itself finishes the
// current step and is never resumed.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/routine/detail/coroutine.h"
#include "engine/scene/ref.h"
#include "engine/time/clock.h"

namespace tov {

class Component;

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Seconds, Frame, Until };
    Wait wait = Wait::None;
    double wakeAt = 0.0;
    double waitSeconds = 0.0;
    std::int64_t suspendedFrame = 0;
    std::function<bool()> until;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_never initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Frames come from a pool of recycled blocks: a routine started every frame (a
    // portrait's blink) would otherwise cost a heap allocation each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Done() const { return !handle_ || handle_.done(); }
  // Gives up ownership of the coroutine frame (to the scheduler).
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace routinedetail {
double Now();
std::int64_t FrameCount();
}  // namespace routinedetail

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.wakeAt = routinedetail::Now() + seconds;
    p.waitSeconds = seconds;
    p.suspendedFrame = routinedetail::FrameCount();
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.suspendedFrame = routinedetail::FrameCount();
  }
  void await_resume() const noexcept {}
};

// Resumes at the first later frame on which `condition` is true.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Until;
    p.until = condition;
    p.suspendedFrame = routinedetail::FrameCount();
  }
  void await_resume() const noexcept {}
};

struct RoutineHandle {
  std::uint64_t id = 0;  // 0: no routine (it had already ended when started)
};

// The run's routines, timed by the run's clock. The runtime makes one for its life;
// StartRoutine and the awaiters use it.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock);
  // The live one; asserts that one exists.
  static RoutineScheduler& Current();
  const Clock& GetClock() const { return clock_; }
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Takes over `routine`, owned by `owner`. Rethrows what its first step threw.
  RoutineHandle Start(Component& owner, Routine routine);
  // Ends the routine now; does nothing if it has already ended.
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component& owner);
  // The event step: resumes every routine that is due.
  void Tick();
  std::size_t ActiveCount() const;
  bool IsRunning(RoutineHandle handle) const;

 private:
  const Clock& clock_;
  struct Entry {
    std::uint64_t id;
    Ref<Component> owner;
    const Component* ownerAddress;
    Routine::Handle handle;
  };
  bool Due(const Routine::promise_type& p) const;
  void Drop(Entry& e);

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  std::uint64_t resuming_ = 0;  // the routine whose step is running now, 0 if none
};

// Shorthands on the current runtime's scheduler.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutine(RoutineHandle handle);

}  // namespace tov
