// The frame hands its scripted click targets to the run's handler, and without one reports
// every target missed, so a `click!` cannot pass on a run that resolves no clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

class ScriptedClickHandlerTest : public testing::RuntimeTest {
 protected:
  ScriptedClickHandlerTest() {
    WriteAsset("scenes/Empty.json", R"({"objects": []})");
    runtime->LoadSceneNow("Empty");
  }
};

TEST_F(ScriptedClickHandlerTest, TheHandlerGetsEachFrameItsTargetsInOrderAndNamesTheMissed) {
  std::vector<std::vector<std::string>> seen;
  runtime->SetScriptedClickHandler(
      [&seen](const Runtime&, const std::vector<std::string>& targets, std::vector<std::string>& missed) {
        seen.push_back(targets);
        if (!targets.empty()) missed.push_back(targets.back());
      });
  platform.QueueClick("A");
  platform.QueueClick("B");
  RunFrames(1);
  EXPECT_EQ(runtime->GetMissedClicks(), (std::vector<std::string>{"B"}));
  RunFrames(1);
  EXPECT_TRUE(runtime->GetMissedClicks().empty()) << "each frame reports its own";
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"A", "B"}, {}}));
}

TEST_F(ScriptedClickHandlerTest, WithoutAHandlerEveryTargetIsMissedWithAWarning) {
  runtime->SetScriptedClickHandler(nullptr);
  platform.QueueClick("Canvas/Start");
  RunFrames(1);
  EXPECT_EQ(runtime->GetMissedClicks(), (std::vector<std::string>{"Canvas/Start"}));
  EXPECT_EQ(Log::Lines().size(), 1u) << ::testing::PrintToString(Log::Lines());
  EXPECT_NE(Log::Lines().back().find("click on \"Canvas/Start\": this run resolves no scripted clicks"),
            std::string::npos)
      << ::testing::PrintToString(Log::Lines());
}

}  // namespace
}  // namespace tov
