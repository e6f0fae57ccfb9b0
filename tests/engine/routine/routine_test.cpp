// Step routines: when each step runs, and that a routine never outlives its component.
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

// Every step any probe reaches, as "<object>:<step>@<frame>"; it outlives the probes.
std::vector<std::string>& Journal() {
  // A local static lasts until the program ends, so entries outlive destroyed probes. It is
  // therefore shared by the tests, and the RoutineTest constructor has to clear it.
  static std::vector<std::string> journal;
  return journal;
}

// Owns the routines under test and records the frame of each step it reaches.
class RoutineProbe : public Component {
 public:
  std::vector<std::string> steps;
  RoutineHandle handle;

  template <class V>
  void fields(V&) {}

  void Mark(const std::string& step) {
    steps.push_back(step + "@" + std::to_string(Runtime::Current().GetClock().FrameCount()));
    Journal().push_back(GetGameObject().Name() + ":" + steps.back());
  }

  Routine Seconds(float seconds) {
    Mark("begin");
    co_await WaitForSeconds{seconds};
    Mark("end");
  }
  // Frames(2) started in frame 0 marks step@0, step@1 and end@2: the end comes one frame after the
  // last step.
  Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
      Mark("step");
      co_await NextFrame{};
    }
    Mark("end");
  }
  // A coroutine keeps a reference parameter as a reference, so the caller's bool must live as long
  // as the routine waits.
  Routine Until(const bool& flag) {
    co_await WaitUntil{[&flag] { return flag; }};
    Mark("end");
  }
  // co_return makes this a coroutine though it never waits, so it is over before the starting call
  // returns.
  Routine Instant() {
    Mark("only");
    co_return;
  }
  // The throw comes before the mark, so FailAt(2) leaves marks for steps 0 and 1 only. It is also
  // the loop's only way out.
  Routine FailAt(int failingStep) {
    for (int i = 0;; ++i) {
      if (i == failingStep) throw std::runtime_error("routine broke");
      Mark("step");
      co_await NextFrame{};
    }
  }
  Routine StopsItself() {
    Mark("begin");
    // The first step runs before StartRoutine has returned a handle to store, so the routine must
    // wait a frame before it can stop itself through `handle`.
    co_await NextFrame{};
    StopRoutine(handle);
    Mark("after stop");
    co_await NextFrame{};
    Mark("never");
  }
};

class RoutineTest : public testing::RuntimeTest {
 protected:
  RoutineTest() {
    ComponentRegistry::Register<RoutineProbe>("RoutineProbe");
    Journal().clear();
    RunFrames(1);  // frame 0
    // The probe is made after frame 0 has run, so a routine started at the top of a test marks its
    // first step @0.
    probe = &runtime->CreateObject("Runner").AddComponent<RoutineProbe>();
  }

  using Steps = std::vector<std::string>;
  RoutineProbe* probe = nullptr;
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartingCall) {
  Routine routine = probe->Frames(1);
  EXPECT_EQ(probe->steps, (Steps{"step@0"}));
  RoutineHandle h = StartRoutine(*probe, std::move(routine));
  EXPECT_TRUE(runtime->GetRoutines().IsRunning(h));
  RunFrames(1);
  EXPECT_EQ(probe->steps, (Steps{"step@0", "end@1"}));
  EXPECT_FALSE(runtime->GetRoutines().IsRunning(h));
}

TEST_F(RoutineTest, WaitForSecondsAtSixtyFramesPerSecondResumesOnTheThirtiethFrameAfter) {
  RunFrames(7);  // frame 7
  StartRoutine(*probe, probe->Seconds(0.5f));
  // Half a second at 60 frames a second is 30 frames, so the end is due in frame 37. These 29
  // frames stop at 36, just short of it.
  RunFrames(29);
  EXPECT_EQ(probe->steps, (Steps{"begin@7"}));
  RunFrames(1);
  EXPECT_EQ(probe->steps, (Steps{"begin@7", "end@37"}));
}

// Game code writes delays as floats; 0.1f is a little more than 0.1, yet it is six frames.
TEST_F(RoutineTest, AFloatDelayLastsTheFramesItNames) {
  // 0.1f times 60 is a hair over 6, so plain rounding up would wait 7 frames. At 100.3f the excess
  // is larger, yet the wait must still be 6018 frames.
  const std::pair<float, int> cases[] = {{0.1f, 6}, {0.25f, 15}, {0.3f, 18}, {1.0f, 60}, {2.7f, 162}, {100.3f, 6018}};
  for (auto [seconds, frames] : cases) {
    SCOPED_TRACE(seconds);
    probe->steps.clear();
    // The clock runs on from case to case, so each end is counted from its own start.
    std::int64_t from = runtime->GetClock().FrameCount();
    StartRoutine(*probe, probe->Seconds(seconds));
    RunFrames(frames);
    ASSERT_EQ(probe->steps.size(), 2u);
    EXPECT_EQ(probe->steps[1], "end@" + std::to_string(from + frames));
  }
}

TEST_F(RoutineTest, WaitsNeverEndInTheFrameTheyBegin) {
  bool flag = true;
  StartRoutine(*probe, probe->Frames(2));
  StartRoutine(*probe, probe->Seconds(0.0f));
  StartRoutine(*probe, probe->Until(flag));
  RunFrames(3);
  // The zero delay and the condition that already holds both end in frame 1, not 0. Within a
  // frame, routines resume in the order they were started.
  EXPECT_EQ(probe->steps, (Steps{"step@0", "begin@0", "step@1", "end@1", "end@1", "end@2"}));
  EXPECT_EQ(runtime->GetRoutines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameItsConditionHolds) {
  bool flag = false;
  StartRoutine(*probe, probe->Until(flag));
  RunFrames(5);
  EXPECT_TRUE(probe->steps.empty());
  flag = true;
  RunFrames(1);
  EXPECT_EQ(probe->steps, (Steps{"end@6"}));
}

TEST_F(RoutineTest, StoppingARoutineThatHasEndedOrNeverRanDoesNothing) {
  RoutineHandle finished = StartRoutine(*probe, probe->Instant());
  // A routine that finishes inside the starting call leaves nothing to track, and its handle has
  // id 0.
  EXPECT_EQ(finished.id, 0u);
  RoutineHandle h = StartRoutine(*probe, probe->Frames(1));
  RoutineHandle other = StartRoutine(*probe, probe->Frames(3));
  RunFrames(2);
  EXPECT_FALSE(runtime->GetRoutines().IsRunning(h));
  EXPECT_NO_THROW(StopRoutine(h));
  EXPECT_NO_THROW(StopRoutine(h));
  EXPECT_NO_THROW(StopRoutine(finished));
  EXPECT_NO_THROW(StopRoutine(RoutineHandle{}));
  EXPECT_TRUE(runtime->GetRoutines().IsRunning(other));

  StopRoutine(other);
  StopRoutine(other);
  RunFrames(3);
  // The first routine ends in frame 1. The other is stopped after frame 2, so its end, due in
  // frame 3, never appears.
  EXPECT_EQ(probe->steps, (Steps{"only@0", "step@0", "step@0", "end@1", "step@1", "step@2"}));
}

TEST_F(RoutineTest, ARoutineThatStopsItselfFinishesItsStepAndNeverResumes) {
  probe->handle = StartRoutine(*probe, probe->StopsItself());
  RunFrames(3);
  // Stopping doesn't cut the running step short: "after stop" is still marked, and the routine is
  // dropped at its next wait.
  EXPECT_EQ(probe->steps, (Steps{"begin@0", "after stop@1"}));
  EXPECT_EQ(runtime->GetRoutines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentAndAreNeverResumedAfter) {
  GameObject& other = runtime->CreateObject("Other");
  auto& second = other.AddComponent<RoutineProbe>();
  StartRoutine(*probe, probe->Frames(10));
  StartRoutine(second, second.Frames(10));
  StartRoutine(second, second.Seconds(1.0f));

  runtime->Destroy(*probe);  // the component only
  runtime->Destroy(other);   // the whole object
  RunFrames(1);              // both still exist in this frame, so they step once more
  EXPECT_EQ(runtime->GetRoutines().ActiveCount(), 0u);
  // Left alone, the routines would have ended in frames 10 and 60, so 70 more frames would reveal
  // any still alive.
  RunFrames(70);
  EXPECT_EQ(Journal(), (Steps{"Runner:step@0", "Other:step@0", "Other:begin@0", "Runner:step@1", "Other:step@1"}));
  EXPECT_NE(runtime->Find("Runner"), nullptr);
}

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndEndsWhileOthersGoOn) {
  // The first step runs inside the call, so its exception reaches the caller. One thrown in a
  // later frame, as by FailAt(2), is caught and logged by the runtime.
  EXPECT_THROW(StartRoutine(*probe, probe->FailAt(0)), std::runtime_error);
  StartRoutine(*probe, probe->FailAt(2));
  StartRoutine(*probe, probe->Frames(3));
  EXPECT_NO_THROW(RunFrames(4));
  // In frame 2 the failing routine throws unmarked, and the one started after it still marks
  // step@2.
  EXPECT_EQ(probe->steps, (Steps{"step@0", "step@0", "step@1", "step@1", "step@2", "end@3"}));
  bool logged = false;
  for (const std::string& line : Log::Lines())
    logged = logged || line.find("routine on \"Runner\" threw: routine broke") != std::string::npos;
  EXPECT_TRUE(logged) << ::testing::PrintToString(Log::Lines());
  EXPECT_EQ(runtime->GetRoutines().ActiveCount(), 0u);
}

}  // namespace
}  // namespace tov
