// Event streams on the frame thread: when values arrive, when streams end, what a failing
// handler does.
#include "engine/rx/rx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

// Counts its own updates into `value`, so that a stream on it sees a value set in Update.
class RxProbe : public Component {
 public:
  int value = 0;
  // Left at 0, Update changes nothing and a test sets `value` by hand; at 1 the value moves during
  // the update step itself.
  int step = 0;  // added to value each Update
  template <class V>
  void fields(V& v) {
    v("value", value);
    v("step", step);
  }
  void Update() override { value += step; }
};

class RxTest : public testing::RuntimeTest {
 protected:
  RxTest() { ComponentRegistry::Register<RxProbe>("RxProbe"); }

  // Number of the latest frame run. The first frame is 0, so after RunFrames(10) this gives 9.
  std::int64_t Frame() const { return runtime->GetClock().FrameCount(); }

  // Runs frames until (and including) frame `last`.
  void RunThrough(std::int64_t last) {
    while (Frame() < last) runtime->RunFrame();
  }

  // Counts log lines that contain `part`, not its occurrences: each line adds a bool, so 0 or 1. A
  // count of exactly 1 shows that a failure was neither lost nor repeated.
  int LogCount(const std::string& part) const {
    int n = 0;
    for (const std::string& line : Log::Lines()) n += line.find(part) != std::string::npos;
    return n;
  }
};

// One value together with the frame it arrived in. Equality compares both, so the right value in
// the wrong frame still fails a test.
struct Delivery {
  std::int64_t frame;
  int value;
  bool operator==(const Delivery&) const = default;
};
// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// Delivery; a failed comparison then prints {frame 3: 6}.
void PrintTo(const Delivery& d, std::ostream* os) { *os << "{frame " << d.frame << ": " << d.value << "}"; }

TEST_F(RxTest, EveryValueChangedDeliversAtOnceThenOncePerFrameOnChangeOnly) {
  GameObject& object = runtime->CreateObject("Watched");
  auto& probe = object.AddComponent<RxProbe>();
  probe.value = 4;
  RunFrames(1);

  std::vector<Delivery> got;
  bool completed = false;
  // The returned Subscription is dropped here, yet values keep coming: what ends this stream is
  // the end of `object`, not the end of the handle.
  Rx::EveryValueChanged(object, [&] { return probe.value; })
      .Subscribe(
          [&](const int& v) {
            got.push_back({Frame(), v});
          },
          [&] { completed = true; });
  // The current value arrives inside Subscribe, in frame 0, with no frame run in between.
  EXPECT_EQ(got, (std::vector<Delivery>{{0, 4}}));

  RunFrames(2);  // no change
  probe.value = 5;
  probe.value = 6;  // two changes between checks: one delivery, of the latest
  RunFrames(1);
  probe.value = 7;
  probe.value = 6;  // changed and back: nothing to deliver
  RunFrames(1);
  probe.step = 1;  // changes in Update are seen in the same frame's event step
  RunFrames(2);
  // Frames 1 and 2 bring no change, frame 3 brings 6 and frame 4 finds 6 again. With step 1,
  // Update makes 7 in frame 5 and 8 in frame 6, both delivered in the frame that made them.
  EXPECT_EQ(got, (std::vector<Delivery>{{0, 4}, {3, 6}, {5, 7}, {6, 8}}));
  EXPECT_FALSE(completed);

  // The object still exists in the frame it is destroyed in; the stream ends after it.
  runtime->Destroy(object);
  RunFrames(2);
  EXPECT_TRUE(completed);
  // Frame 7 runs after Destroy was called, but its Update still raises 8 to 9 and the stream still
  // delivers it. That makes five deliveries in all, the last just before completion.
  EXPECT_EQ(got.back(), (Delivery{7, 9}));
  EXPECT_EQ(got.size(), 5u);
  EXPECT_EQ(runtime->GetRx().ActiveCount(), 0u);
}

TEST_F(RxTest, ASubscriptionAddedToAComponentEndsWithThatComponent) {
  GameObject& source = runtime->CreateObject("Source");
  auto& button = source.AddComponent<Button>();
  auto& watched = source.AddComponent<RxProbe>();
  GameObject& listener = runtime->CreateObject("Listener");
  auto& owner = listener.AddComponent<RxProbe>();

  int clicks = 0;
  std::vector<int> values;
  // The button and the watched value live on Source, while the owner sits on Listener. Only the
  // owner's end can therefore stop these two streams in this test.
  Subscription clickSub = button.OnClickAsObservable().Subscribe([&](const Unit&) { ++clicks; }).AddTo(owner);
  Subscription valueSub = Rx::EveryValueChanged(source, [&] { return watched.value; }).Subscribe([&](const int& v) {
    values.push_back(v);
  });
  valueSub.AddTo(owner);

  EXPECT_TRUE(button.Click());
  watched.value = 1;
  RunFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(values, (std::vector<int>{0, 1}));

  // Destroys the component alone; its object stays and is still found below. The subscriptions end
  // by the end of the next frame.
  runtime->Destroy(owner);
  RunFrames(1);
  EXPECT_TRUE(clickSub.IsDisposed());
  EXPECT_TRUE(valueSub.IsDisposed());
  // The click itself still succeeds, so an unchanged `clicks` means the handler is gone and not
  // that the button stopped working.
  EXPECT_TRUE(button.Click());
  watched.value = 2;
  RunFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(values, (std::vector<int>{0, 1}));
  EXPECT_NE(runtime->Find("Listener"), nullptr);

  // Disposing by hand ends a stream as well.
  int more = 0;
  Subscription manual = button.OnClickAsObservable().Subscribe([&](const Unit&) { ++more; });
  manual.Dispose();
  button.Click();
  EXPECT_EQ(more, 0);
}

TEST_F(RxTest, TimerFiresOnceAfterItsDelayInGameTime) {
  RunFrames(10);  // frame 9
  std::vector<Delivery> got;
  int completions = 0;
  // Subscribed in frame 9; 0.5 s is 30 frames of 1/60 s, so the timer is due in frame 39 and must
  // still be silent in frame 38.
  Rx::Timer(0.5).Subscribe(
      [&](const std::int64_t& v) {
        got.push_back({Frame(), static_cast<int>(v)});
      },
      [&] { ++completions; });
  RunThrough(38);
  EXPECT_TRUE(got.empty());
  RunThrough(39);  // 30 frames of 1/60 s later
  EXPECT_EQ(got, (std::vector<Delivery>{{39, 0}}));
  RunThrough(100);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(completions, 1);

  // A zero delay still waits for the next frame.
  Rx::Timer(0).Subscribe([&](const std::int64_t&) { got.push_back({Frame(), -1}); });
  EXPECT_EQ(got.size(), 1u);
  RunFrames(1);
  EXPECT_EQ(got.back(), (Delivery{101, -1}));
}

TEST_F(RxTest, AFloatDelayLastsTheFramesItNames) {
  RunFrames(1);
  // As floats these delays lie slightly above their decimal values: 0.1f is about 0.1000000015,
  // just over 6/60 s. A bare comparison with the elapsed time would fire in frame 7 instead of 6,
  // so the scheduler has to absorb the rounding.
  const std::pair<float, int> cases[] = {{0.1f, 6}, {0.3f, 18}, {2.7f, 162}, {100.3f, 6018}};
  for (auto [seconds, frames] : cases) {
    SCOPED_TRACE(seconds);
    std::int64_t from = Frame();
    std::int64_t fired = -1;
    Rx::Timer(seconds).Subscribe([&](const std::int64_t&) { fired = Frame(); });
    std::vector<std::int64_t> ticks;
    Subscription s = Rx::Interval(seconds).Subscribe([&](const std::int64_t&) { ticks.push_back(Frame()); });
    // Twice the delay gives the interval two ticks and shows that its second period does not slip
    // either. For 0.1f that is 12 frames, with ticks 6 and 12 frames after `from`.
    RunFrames(2 * frames);
    // The handler holds a reference to `ticks`, which ends with this pass of the loop, so the
    // interval must be stopped before then.
    s.Dispose();
    EXPECT_EQ(fired, from + frames);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{from + frames, from + 2 * frames}));
  }
}

TEST_F(RxTest, IntervalCountsUpEveryPeriod) {
  RunFrames(1);  // frame 0
  std::vector<Delivery> got;
  Subscription s = Rx::Interval(0.25).Subscribe([&](const std::int64_t& v) {
    got.push_back({Frame(), static_cast<int>(v)});
  });
  RunThrough(45);
  // 0.25 s is 15 frames, counted from the subscription in frame 0. The first tick comes after a
  // full period and carries 0.
  EXPECT_EQ(got, (std::vector<Delivery>{{15, 0}, {30, 1}, {45, 2}}));
  s.Dispose();
  RunThrough(90);
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(runtime->GetRx().ActiveCount(), 0u);
}

// These sources deliver and complete inside Subscribe, so no frame is run. Each case must complete
// exactly once, whether the source runs out or TakeWhile cuts it short, even when no value passes
// at all.
TEST_F(RxTest, OperatorsPassTheirValuesAndTheEndOfTheStream) {
  struct Case {
    const char* what;
    Observable<int> stream;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"range", Rx::Range(5, 3), {5, 6, 7}},
      {"empty range", Rx::Range(5, 0), {}},
      {"where", Rx::Range(0, 10).Where([](const int& v) { return v % 3 == 0; }), {0, 3, 6, 9}},
      {"take while", Rx::Range(0, 10).TakeWhile([](const int& v) { return v < 3; }), {0, 1, 2}},
      {"take while failing at once", Rx::Range(7, 3).TakeWhile([](const int& v) { return v < 3; }), {}},
      {"select", Rx::Range(1, 3).Select([](const int& v) { return v * 10; }), {10, 20, 30}},
      {"chain ending upstream",
       Rx::Range(0, 3)
           .Where([](const int&) { return true; })
           .Select([](const int& v) { return v + 1; })
           .TakeWhile([](const int&) { return true; }),
       {1, 2, 3}},
      {"chain ending in take while",
       Rx::Range(0, 9)
           .Where([](const int& v) { return v % 2 == 0; })
           .Select([](const int& v) { return v * 10; })
           .TakeWhile([](const int& v) { return v < 40; }),
       {0, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> got;
    int completions = 0;
    Subscription s = c.stream.Subscribe([&](const int& v) { got.push_back(v); }, [&] { ++completions; });
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(completions, 1);
    // A stream that completed leaves its subscription disposed, without a call to Dispose.
    EXPECT_TRUE(s.IsDisposed());
  }
}

TEST_F(RxTest, TakeWhileCompletesAtTheFirstFailingValueOfALiveStream) {
  Subject<int> subject;
  std::vector<int> got;
  int completions = 0;
  Subscription s = subject.AsObservable()
                       .TakeWhile([](const int& v) { return v < 3; })
                       .Subscribe([&](const int& v) { got.push_back(v); }, [&] { ++completions; });
  // 5 fails the test and ends the stream without being delivered. The 1 after it would pass the
  // test but comes too late, which is what sets TakeWhile apart from Where.
  for (int v : {1, 2, 5, 1}) subject.OnNext(v);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(s.IsDisposed());
  // Completion downstream also has to detach from the source, or the subject would keep feeding a
  // finished chain.
  EXPECT_EQ(subject.ObserverCount(), 0u);

  // On a frame-driven stream the scheduler lets go of it too.
  RunFrames(1);
  std::vector<int> ticks;
  Rx::Interval(0).TakeWhile([](const std::int64_t& v) { return v < 3; }).Subscribe([&](const std::int64_t& v) {
    ticks.push_back(static_cast<int>(v));
  });
  RunFrames(6);
  EXPECT_EQ(ticks, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(runtime->GetRx().ActiveCount(), 0u);
}

TEST_F(RxTest, AThrowingHandlerIsLoggedAndOthersStillHearTheValue) {
  Subject<int> subject;
  std::vector<int> first, second;
  subject.AsObservable().Subscribe([&](const int& v) {
    first.push_back(v);
    // Throws after recording, so `first` shows that the handler was called with 2, and the 3 after
    // it shows that it stayed subscribed.
    if (v == 2) throw std::runtime_error("handler broke");
  });
  subject.AsObservable().Subscribe([&](const int& v) { second.push_back(v); });
  for (int v : {1, 2, 3}) EXPECT_NO_THROW(subject.OnNext(v));
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(second, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(LogCount("event stream handler threw: handler broke"), 1);
}

TEST_F(RxTest, HandlersMayFeedTheSubjectAgainAndDisposeThemselvesWhileItDelivers) {
  Subject<int> subject;
  std::vector<int> a, b, c;
  subject.AsObservable().Subscribe([&](const int& v) {
    a.push_back(v);
    if (v == 1) subject.OnNext(2);
  });
  // Declared before it is assigned so that the handler can capture it by reference and dispose its
  // own subscription; nothing is delivered until OnNext below.
  Subscription bSub;
  bSub = subject.AsObservable().Subscribe([&](const int& v) {
    b.push_back(v);
    bSub.Dispose();
  });
  subject.AsObservable().Subscribe([&](const int& v) {
    c.push_back(v);
    if (v == 2) throw 7;  // not even a std::exception
  });
  // The first handler answers 1 with a nested OnNext(2), which reaches all three before the outer
  // delivery goes on. The second hears 2 and disposes itself, so the outer 1 skips it, while the
  // third hears 2 and then 1.
  subject.OnNext(1);
  EXPECT_EQ(a, (std::vector<int>{1, 2}));
  EXPECT_EQ(b, (std::vector<int>{2}));
  EXPECT_EQ(c, (std::vector<int>{2, 1}));
  // Only the second handler is gone; throwing does not unsubscribe the third.
  EXPECT_EQ(subject.ObserverCount(), 2u);
  EXPECT_EQ(LogCount("event stream handler threw: a non-standard exception"), 1);
}

TEST_F(RxTest, AThrowingHandlerOfAFrameDrivenStreamIsLoggedOnceAndTheStreamGoesOn) {
  RunFrames(1);
  auto& probe = runtime->CreateObject("Watched").AddComponent<RxProbe>();
  std::vector<int> changes, timer, interval;
  Rx::EveryValueChanged(probe, [&] { return probe.value; }).Subscribe([&](const int& v) {
    // A change whose handler throws counts as delivered. If 1 were offered again in the next
    // frames, this list would repeat it and the log count would exceed one.
    changes.push_back(v);
    if (v == 1) throw std::runtime_error("change broke");
  });
  Rx::Timer(0.1).Subscribe([&](const std::int64_t& v) {
    timer.push_back(static_cast<int>(v));
    throw std::runtime_error("timer broke");
  });
  Rx::Interval(0.1).Subscribe([&](const std::int64_t& v) {
    interval.push_back(static_cast<int>(v));
    if (v == 0) throw std::runtime_error("interval broke");
  });
  probe.value = 1;
  // The timer and the first interval tick both fall due in frame 6 and throw there. Six frames
  // later the timer stays silent while the interval delivers 1.
  RunFrames(6);  // 0.1 s
  probe.value = 2;
  RunFrames(6);
  EXPECT_EQ(changes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(timer, (std::vector<int>{0}));
  EXPECT_EQ(interval, (std::vector<int>{0, 1}));
  for (const char* what : {"change broke", "timer broke", "interval broke"}) {
    EXPECT_EQ(LogCount(what), 1) << what << ": " << ::testing::PrintToString(Log::Lines());
  }
}

}  // namespace
}  // namespace tov
