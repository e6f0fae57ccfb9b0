// A runtime whose GUI records every widget (engine/gui/recording_gui.h); tests call the
// helpers directly, as a GUI pass would.
#pragma once

#include "engine/gui/recording_gui.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {

class GuiTest : public RuntimeTest {
 protected:
  using Kind = RecordingGui::Kind;

  GuiTest() {
    auto recording = std::make_unique<RecordingGui>();
    gui = recording.get();
    runtime->SetGui(std::move(recording));
  }

  // The captions of the labels drawn since the last ClearCalls.
  std::vector<std::string> Labels() const { return gui->LabelTexts(); }

  RecordingGui* gui;
};

}  // namespace tov::testing
