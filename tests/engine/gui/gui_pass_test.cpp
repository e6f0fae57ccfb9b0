/*
 * Checks when the runtime calls OnGUI and that what it draws reaches the screen. Panels append
 * each hook call to a list owned by the test, while a recording GUI keeps the labels of the latest
 * pass, so order and output can be compared after running frames. A panel needs its list pointer
 * set before the first frame, because its hooks use it unchecked. The last test draws a real
 * window and compares screen pixels, and is skipped where only the null GUI exists.
 */
#include "engine/gui/null_gui.h"
#include "engine/gui/recording_gui.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

// Records the order of its hooks in a shared list.
class Panel : public Component {
 public:
  template <class V>
  void fields(V&) {}
  void Update() override { calls->push_back(GetGameObject().Name() + ".Update"); }
  void OnGUI() override {
    calls->push_back(GetGameObject().Name() + ".OnGUI");
    Gui::Current().Label(GetGameObject().Name());
  }
  std::vector<std::string>* calls = nullptr;
};

class GuiPassTest : public RuntimeTest {
 protected:
  GuiPassTest() {
    ComponentRegistry::Register<Panel>("Panel");
    auto recording = std::make_unique<RecordingGui>();
    // The runtime takes ownership on the next line, so this plain pointer is good only until
    // another GUI is set.
    gui = recording.get();
    runtime->SetGui(std::move(recording));
  }

  Panel& AddPanel(const std::string& name) {
    Panel& panel = runtime->CreateObject(name).AddComponent<Panel>();
    // Setting the list after AddComponent is early enough, as Update and OnGUI run only once
    // frames do.
    panel.calls = &calls;
    return panel;
  }

  RecordingGui* gui;
  std::vector<std::string> calls;
};

TEST_F(GuiPassTest, OnGuiRunsAfterTheUpdatesForStartedEnabledComponentsOfActiveObjects) {
  AddPanel("A");
  AddPanel("Off").SetEnabled(false);
  AddPanel("Hidden").GetGameObject().SetActive(false);
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Update", "A.OnGUI"}));
  EXPECT_EQ(gui->Passes(), 1);
  AddPanel("Late");
  calls.clear();
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Update", "Late.Update", "A.OnGUI", "Late.OnGUI"}))
      << "started at the next frame, then updated and drawn in it";
  EXPECT_EQ(gui->LabelTexts(), (std::vector<std::string>{"A", "Late"})) << "each pass starts a fresh list";
}

TEST_F(GuiPassTest, RunsWithoutGraphicsThroughTheNullGui) {
  runtime->SetGui(std::make_unique<NullGui>());
  AddPanel("A");
  RunFrames(2);
  // The last entry being an OnGUI call shows that the pass still runs when nothing can be drawn.
  EXPECT_EQ(calls.back(), "A.OnGUI");
}

class ImGuiPassTest : public RenderTest {};

TEST_F(ImGuiPassTest, ADrawnWindowReachesTheScreenOverTheCameras) {
  if (dynamic_cast<NullGui*>(&runtime->GetGui())) GTEST_SKIP() << "this build draws no GUI (no ImGui)";
  ComponentRegistry::Register<Panel>("Panel");
  auto& camera = runtime->CreateObject("Camera").AddComponent<Camera>();
  camera.backgroundColor = glm::vec4(1.0f);
  RunFrames(1);
  const Rgba before = ScreenAt(20, 20);
  std::vector<std::string> calls;
  // Its window covers the screen; the button sits in its top half.
  struct WindowPanel : Panel {
    // Replaces the recording OnGUI, but Update is inherited and still writes to the list, so calls
    // must be set here too.
    void OnGUI() override {
      Gui::Current().Window(
          0, GuiRect{0, 0, 60, 100}, [](int) { Gui::Current().Button("Press"); }, "W");
    }
  };
  ComponentRegistry::Register<WindowPanel>("WindowPanel");
  runtime->CreateObject("Panel").AddComponent<WindowPanel>().calls = &calls;
  RunFrames(2);
  EXPECT_TRUE(Near(before, Rgba{255, 255, 255, 255}));
  // Sampled away from the button; the tolerance of 40 demands a clear change from the white seen
  // before, not a slight tint.
  EXPECT_FALSE(Near(ScreenAt(30, 60), Rgba{255, 255, 255, 255}, 40)) << "the window's dark background";
}

}  // namespace
}  // namespace tov::testing
