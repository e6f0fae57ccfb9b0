// Event streams: values delivered to subscribed handlers on the frame thread.
//
//   Subject<T>                 a stream fed by code (a button's click stream is one)
//   EveryValueChanged(o, get)  the current value at once, then each change, read once a frame
//                              in the event step; completes when `o` is destroyed
//   Timer(s)                   one value `s` game seconds later, then completes
//   Interval(s)                0, 1, 2, ... every `s` game seconds (at most one per frame)
//   Range(start, count)        start .. start+count-1 at once, then completes
//   .Where(pred) .TakeWhile(pred) .Select(fn)
// Subscribe returns a Subscription; AddTo(component) ends it when the component is
// destroyed. Completing a stream ends its subscription. A handler that throws is logged
// and the stream goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/time/clock.h"

namespace tov {

class Component;

// The value of streams that only say "it happened" (clicks).
struct Unit {
  bool operator==(const Unit&) const = default;
};

namespace rxdetail {
struct SubscriptionState {
  bool disposed = false;
};
}  // namespace rxdetail

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<rxdetail::SubscriptionState> state) : state_(std::move(state)) {}

  void Dispose() const {
    if (state_) state_->disposed = true;
  }
  bool IsDisposed() const { return !state_ || state_->disposed; }
  // Ends the subscription when `owner` is destroyed.
  const Subscription& AddTo(Component& owner) const;

 private:
  std::shared_ptr<rxdetail::SubscriptionState> state_;
};

template <class T>
struct Observer {
  std::shared_ptr<rxdetail::SubscriptionState> state;
  std::function<void(const T&)> next;
  std::function<void()> completed;

  bool Live() const { return !state->disposed; }
  void OnNext(const T& value) const {
    if (Live() && next) next(value);
  }
  void OnCompleted() const {
    if (!Live()) return;
    state->disposed = true;
    if (completed) completed();
  }
};

// The per-frame half of the event step; owned by the runtime.
// The run's stream ticks, timed by the run's clock. The runtime makes one for its life;
// streams made meanwhile (Timer, EveryValueChanged, ...) run on it.
class RxScheduler {
 public:
  explicit RxScheduler(const Clock& clock);
  ~RxScheduler();
  RxScheduler(const RxScheduler&) = delete;
  RxScheduler& operator=(const RxScheduler&) = delete;
  // The live one; asserts that one exists.
  static RxScheduler& Current();

  const Clock& GetClock() const { return clock_; }
  // `tick` runs once per frame in the event step until it returns false.
  void Add(std::function<bool()> tick) { added_.push_back(std::move(tick)); }
  void Tick();
  std::size_t ActiveCount() const { return ticks_.size() + added_.size(); }

 private:
  const Clock& clock_;
  std::vector<std::function<bool()>> ticks_;
  std::vector<std::function<bool()>> added_;
};

namespace rxdetail {
RxScheduler& CurrentScheduler();
double Now();
std::int64_t FrameCount();
void ReportHandlerFailure(const char* what);

// The completion handler an operator gives its upstream. The upstream observer shares the
// subscriber's state and has already marked it ended when this runs, so it calls the
// subscriber's handler directly (down.OnCompleted() would see the stream as ended).
template <class T>
std::function<void()> ForwardCompletion(const Observer<T>& down) {
  return [down] {
    if (down.completed) down.completed();
  };
}
}  // namespace rxdetail

template <class T>
class Observable {
 public:
  using SubscribeFn = std::function<void(const Observer<T>&)>;

  explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

  Subscription Subscribe(std::function<void(const T&)> next, std::function<void()> completed = {}) const {
    auto state = std::make_shared<rxdetail::SubscriptionState>();
    subscribe_(Observer<T>{state, std::move(next), std::move(completed)});
    return Subscription(state);
  }
  // Subscribes the raw observer (operators use it to chain).
  void SubscribeObserver(const Observer<T>& observer) const { subscribe_(observer); }

  Observable Where(std::function<bool(const T&)> pred) const {
    return Observable([src = *this, pred](const Observer<T>& down) {
      src.SubscribeObserver(Observer<T>{down.state,
                                        [down, pred](const T& v) {
                                          if (pred(v)) down.OnNext(v);
                                        },
                                        rxdetail::ForwardCompletion(down)});
    });
  }

  // Passes values while `pred` holds; completes at the first value that fails it.
  Observable TakeWhile(std::function<bool(const T&)> pred) const {
    return Observable([src = *this, pred](const Observer<T>& down) {
      src.SubscribeObserver(Observer<T>{down.state,
                                        [down, pred](const T& v) {
                                          if (pred(v)) {
                                            down.OnNext(v);
                                          } else {
                                            down.OnCompleted();
                                          }
                                        },
                                        rxdetail::ForwardCompletion(down)});
    });
  }

  template <class F, class U = std::invoke_result_t<F, const T&>>
  Observable<U> Select(F fn) const {
    return Observable<U>([src = *this, fn](const Observer<U>& down) {
      src.SubscribeObserver(
          Observer<T>{down.state, [down, fn](const T& v) { down.OnNext(fn(v)); }, rxdetail::ForwardCompletion(down)});
    });
  }

 private:
  SubscribeFn subscribe_;
};

// A stream that code feeds with OnNext.
template <class T>
class Subject {
 public:
  void OnNext(const T& value) {
    // Handlers may subscribe, dispose or feed this subject again while we deliver: walk
    // the observers present now, and prune only when the outermost delivery ends.
    State& state = *state_;
    std::size_t count = state.observers.size();
    ++state.delivering;
    for (std::size_t i = 0; i < count; ++i) {
      Observer<T> observer = state.observers[i];
      if (!observer.Live()) continue;
      try {
        observer.OnNext(value);
      } catch (const std::exception& e) {
        rxdetail::ReportHandlerFailure(e.what());
      } catch (...) {
        rxdetail::ReportHandlerFailure("a non-standard exception");
      }
    }
    if (--state.delivering == 0) std::erase_if(state.observers, [](const Observer<T>& o) { return !o.Live(); });
  }
  // A stream that outlives the subject (a stored click stream of a destroyed button)
  // takes no more subscribers: they are completed at once.
  Observable<T> AsObservable() {
    return Observable<T>([weak = std::weak_ptr<State>(state_)](const Observer<T>& o) {
      if (auto state = weak.lock()) {
        state->observers.push_back(o);
      } else {
        o.OnCompleted();
      }
    });
  }
  std::size_t ObserverCount() const { return state_->observers.size(); }

 private:
  struct State {
    std::vector<Observer<T>> observers;
    int delivering = 0;  // depth of OnNext calls in progress
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

namespace Rx {

// Delivers `get()` at once, then whenever it differs from the value last delivered, read
// once per frame; completes when `owner` is destroyed.
template <class Owner, class Get, class T = std::decay_t<std::invoke_result_t<Get>>>
Observable<T> EveryValueChanged(Owner& owner, Get get) {
  return Observable<T>([owner = Ref<Owner>(owner), get](const Observer<T>& down) {
    if (!owner) return down.OnCompleted();
    auto last = std::make_shared<T>(get());
    down.OnNext(*last);
    rxdetail::CurrentScheduler().Add([owner, get, down, last] {
      if (!down.Live()) return false;
      if (!owner) {
        down.OnCompleted();
        return false;
      }
      // A getter that returns a reference is compared in place, without a copy per frame;
      // the handler gets the stored copy, which stays valid if it changes the property.
      decltype(auto) value = get();
      if (!(value == *last)) {
        *last = value;
        down.OnNext(*last);
      }
      return down.Live();
    });
  });
}

// One value (0) `seconds` of game time after subscription, then completion.
Observable<std::int64_t> Timer(double seconds);
// 0, 1, 2, ... every `seconds` of game time; at most one value per frame.
Observable<std::int64_t> Interval(double seconds);
// start, start+1, ..., start+count-1 at once, then completion.
Observable<int> Range(int start, int count);

}  // namespace Rx
}  // namespace tov
