/*
 * Checks that clicking a button on the debug panel hands the panel's flag array to the
 * AccelerationState, flips one entry and recolours that button. The fixture creates the state
 * first, then a panel with four button children, and calls Start by hand so that the clicks are
 * wired without running a frame. By then the panel is already marked for removal, so the click
 * tests run no frame: one would take the panel away under them.
 */
#include "src/motion/debug_acceleration_control.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "src/motion/acceleration_state.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {
namespace {

class DebugAccelerationControlTest : public RuntimeTest {
 protected:
  DebugAccelerationControlTest() {
    state = &runtime->CreateObject("Instance").AddComponent<AccelerationState>();
    panelObject = &runtime->CreateObject("Panel");
    // The flag array has three entries, so the child at index 3 has no flag behind it.
    for (int i = 0; i < 4; ++i) {
      GameObject& child = runtime->CreateObject("Flag" + std::to_string(i));
      child.AddComponent<Button>();
      child.AddComponent<Image>();
      child.SetParent(panelObject);
    }
    panel = &panelObject->AddComponent<DebugAccelerationControl>();
    panel->Start();  // the wiring, before the self-removal takes effect at the end of the frame
  }

  Button& ButtonOf(std::size_t i) { return *panelObject->Child(i).GetComponent<Button>(); }
  glm::vec4 ColorOf(std::size_t i) { return panelObject->Child(i).GetComponent<Image>()->color; }

  AccelerationState* state;
  GameObject* panelObject;
  DebugAccelerationControl* panel;
};

TEST_F(DebugAccelerationControlTest, RemovesItselfWithItsChildrenAtTheEndOfTheFrame) {
  EXPECT_TRUE(panelObject->IsDestroying());
  RunFrames(1);
  EXPECT_EQ(runtime->Find("Panel"), nullptr);
}

TEST_F(DebugAccelerationControlTest, ClicksToggleTheSharedFlagsAndShowThemByColour) {
  EXPECT_NE(state->DebugSignal(), panel->GetFlags()) << "before a click the state keeps its own array";
  EXPECT_EQ(*state->DebugSignal(), (DebugAccelerationControl::Flags{false, false, false}));
  ButtonOf(1).Click();
  EXPECT_EQ(state->DebugSignal(), panel->GetFlags()) << "the same array, not a copy";
  EXPECT_EQ(*panel->GetFlags(), (DebugAccelerationControl::Flags{false, true, false}));
  EXPECT_EQ(ColorOf(1), DebugAccelerationControl::cOnColor);
  ButtonOf(1).Click();
  EXPECT_FALSE((*panel->GetFlags())[1]);
  EXPECT_EQ(ColorOf(1), DebugAccelerationControl::cOffColor);
}

TEST_F(DebugAccelerationControlTest, AFourthButtonIsRefusedOutOfRangeAndChangesNothing) {
  // Keeps the pointer, not the values, so the comparison after the click shows that the refused
  // button did not swap the panel's array into the state.
  const auto before = state->DebugSignal();
  const std::size_t logged = Log::Lines().size();
  ButtonOf(3).Click();  // the click stream logs what its handler threw
  EXPECT_EQ(Log::Lines().size(), logged + 1);
  EXPECT_EQ(state->DebugSignal(), before);
  EXPECT_EQ(ColorOf(3), glm::vec4(1.0f));
}

}  // namespace
}  // namespace tov::testing
