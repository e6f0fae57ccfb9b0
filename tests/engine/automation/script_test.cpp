// Automation scripts: parsing, and scripted input reaching the runtime (readings and
// clicks on a path or on `Type.field`).
#include "engine/automation/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

TEST(Script, ParsesEveryCommandAndSkipsBlankAndCommentLines) {
  Script script = Script::Parse(
      "# a comment\n"
      "\n"
      "0 accel 0.25 -0.5 -1\n"
      "  5   click Canvas/Start\r\n"
      "   # an indented comment\n"
      "12 click MainGameManager.btnCheck\n"
      "30 dump out/state.json\n"
      "30 screenshot shot.png",
      "play.txt");
  ASSERT_EQ(script.commands.size(), 5u);
  const auto& c = script.commands;
  EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Accel);
  EXPECT_EQ(c[0].frame, 0);
  EXPECT_EQ(c[0].acceleration, glm::vec3(0.25f, -0.5f, -1.0f));
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Click);
  EXPECT_EQ(c[1].frame, 5);
  EXPECT_EQ(c[1].argument, "Canvas/Start");
  EXPECT_EQ(c[1].line, 4);
  EXPECT_EQ(c[2].argument, "MainGameManager.btnCheck");
  EXPECT_EQ(c[3].kind, ScriptCommand::Kind::Dump);
  EXPECT_EQ(c[3].argument, "out/state.json");
  EXPECT_EQ(c[4].kind, ScriptCommand::Kind::Screenshot);
  EXPECT_EQ(c[4].line, 8);
  // Empty text is a valid script with no commands, not an error.
  EXPECT_TRUE(Script::Parse("", "empty.txt").commands.empty());
}

// Each bad line is placed third, after a good command and a comment and before another good
// command, so the reported number has to be 3 and one bad line has to refuse the whole script.
TEST(Script, ABadLineIsRefusedNamingTheFileAndTheLine) {
  struct Case {
    const char* line;
    const char* hint;
  };
  // The hint is a part of the message that tells one cause from another. The twenty-digit frame
  // number is beyond even 64 bits, so it must be refused rather than wrapped. "nan" and "3x" are
  // there because common number parsers accept them, the second by stopping at the x.
  const Case cases[] = {
      {"soon click A", "frame number"},       {"-1 click A", "frame number"},
      {"1.5 click A", "frame number"},        {"99999999999999999999 click A", "frame number"},
      {"5", "command must follow"},           {"5 jump A", "unknown command \"jump\""},
      {"5 click", "click needs an argument"}, {"5 dump", "dump needs an argument"},
      {"5 accel 1 2", "three numbers"},       {"5 accel 1 two 3", "\"two\" is not a finite number"},
      {"5 accel 1 nan 3", "\"nan\""},         {"5 accel 1 2 3x", "\"3x\""},
      {"5 click A B", "unexpected \"B\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      Script::Parse(std::string("0 click A\n# fine so far\n") + c.line + "\n9 click B\n", "play.txt");
      // Reached only when Parse returns normally; without it an accepted line would pass
      // unnoticed.
      ADD_FAILURE() << "the line was accepted";
    } catch (const ScriptError& e) {
      std::string message = e.what();
      // Searching backwards from position 0 can only match at the start, so this tests for a
      // prefix.
      EXPECT_EQ(message.rfind("play.txt:3: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.hint), std::string::npos) << message;
    }
  }
  EXPECT_THROW(Script::Load("/nonexistent/play.txt"), ScriptError);
}

// Holds references to buttons, for clicks on `Type.field`.
class ClickHolder : public Component {
 public:
  Ref<Button> okButton;
  Ref<GameObject> cancelObject;
  // Given no value in the scene below, so it stays empty and a click on it has no button to reach.
  Ref<Button> unset;
  template <class V>
  void fields(V& v) {
    // These names are the keys in the scene's JSON and also the part after the dot in a click
    // target such as ClickHolder.okButton.
    v("okButton", okButton);
    v("cancelObject", cancelObject);
    v("unset", unset);
  }
};

class ScriptedInputTest : public testing::RuntimeTest {
 protected:
  ScriptedInputTest() {
    // Registered before the scene is loaded, since the scene names this type as text.
    ComponentRegistry::Register<ClickHolder>("ClickHolder");
    WriteAsset("scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Start", "components": [{"type": "Button"}]},
        {"name": "Ok", "components": [{"type": "Button"}]},
        {"name": "Cancel", "components": [{"type": "Button"}]},
        {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false}}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Button"}]}
      ]},
      {"name": "Panel", "components": [{"type": "ClickHolder",
        "fields": {"okButton": "Canvas/Ok", "cancelObject": "Canvas/Cancel"}}]}
    ]})");
    runtime->LoadSceneNow("Menu");
    // Locked is subscribed too, so that a click wrongly let through would show up in the list.
    // Hidden is not, and its case rests on the log line alone.
    for (const char* name : {"Start", "Ok", "Cancel", "Locked"}) {
      Button* button = runtime->Find(std::string("Canvas/") + name)->GetComponent<Button>();
      // Each entry joins the button's name and the frame in which the click arrived, such as
      // "Start@2". The name pointer is copied into the callback and stays valid, as it points to a
      // string literal.
      button->OnClickAsObservable().Subscribe([this, name](const Unit&) {
        clicks.push_back(std::string(name) + "@" + std::to_string(runtime->GetClock().FrameCount()));
      });
    }
  }

  bool Logged(const std::string& part) const {
    for (const std::string& line : Log::Lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> clicks;
};

TEST_F(ScriptedInputTest, AClickReachesTheButtonAtAPathOrTheOneAFieldRefersTo) {
  // All three clicks are queued before the first frame and must arrive within it, in queue order.
  // One field refers to a Button and the other to a GameObject, whose Button component is then the
  // one clicked.
  platform.QueueClick("Canvas/Start");
  platform.QueueClick("ClickHolder.okButton");
  platform.QueueClick("ClickHolder.cancelObject");
  RunFrames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Start@0", "Ok@0", "Cancel@0"}));
  EXPECT_TRUE(Log::Lines().empty()) << ::testing::PrintToString(Log::Lines());
}

TEST_F(ScriptedInputTest, AClickThatFindsNoClickableButtonIsLoggedAndDropped) {
  for (const char* target : {"Canvas/Locked", "Canvas/Hidden", "Canvas/Nothing", "Canvas", "ClickHolder.unset",
                             "ClickHolder.noSuchField", "NoSuchType.okButton"}) {
    platform.QueueClick(target);
  }
  RunFrames(1);
  EXPECT_TRUE(clicks.empty());
  // The locked button is found but refuses the click, so it has its own message; the other six
  // targets share one, whether the object is inactive, lacks a button or does not exist.
  EXPECT_TRUE(Logged("click on \"Canvas/Locked\": the button is not interactable"));
  for (const char* target : {"Canvas/Hidden", "Canvas/Nothing", "Canvas", "ClickHolder.unset",
                             "ClickHolder.noSuchField", "NoSuchType.okButton"}) {
    EXPECT_TRUE(Logged(std::string("click on \"") + target + "\": no active button there")) << target;
  }
}

TEST_F(ScriptedInputTest, AScriptDeliversReadingsAndClicksOnTheirFrames) {
  // The lines are deliberately out of frame order (2, 1, 4, 4, 3): delivery goes by frame number,
  // and the two clicks on frame 4 keep the order in which they were written.
  platform.SetScript(
      Script::Parse("2 click Canvas/Start\n"
                    "1 accel 0 0 1\n"
                    "4 click ClickHolder.okButton\n"
                    "4 click Canvas/Start\n"
                    "3 accel 0.5 0 -1\n",
                    "play.txt"));
  std::vector<glm::vec3> readings;
  for (int i = 0; i < 6; ++i) {
    runtime->RunFrame();
    // Read after the frame has run, so entry i is what frame i saw. A reading holds until the next
    // one replaces it: frame 0 has the default, frames 1 and 2 the first reading, and frames 3 to
    // 5 the second.
    readings.push_back(runtime->GetInput().acceleration);
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"Start@2", "Ok@4", "Start@4"}));
  EXPECT_EQ(readings,
            (std::vector<glm::vec3>{
                InputState::cFaceUpStill, {0, 0, 1}, {0, 0, 1}, {0.5f, 0, -1}, {0.5f, 0, -1}, {0.5f, 0, -1}}));
}

}  // namespace
}  // namespace tov
