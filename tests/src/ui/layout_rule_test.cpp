// The screens read and tap right: on every scene (and the main game's screens along a
// round), at tall, short, portrait and landscape sizes, in both languages, no label shares
// its place with a button it does not belong to (unless a panel lies between them), no two
// pressable buttons overlap, every label and pressable button lies on the screen, and on a
// phone's page, upright or turned, every pressable button is at least 44 x 44 CSS pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/common.hpp>
#include <string>
#include <vector>

#include "engine/automation/scripted_clicks.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {
namespace {

struct Box {
  glm::vec2 min;
  glm::vec2 max;
};

bool Overlap(const Box& a, const Box& b, Box* common = nullptr) {
  const Box c{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  if (common) *common = c;
  return c.max.x > c.min.x && c.max.y > c.min.y;
}

bool Contains(const Box& outer, const Box& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
         outer.max.y >= inner.max.y;
}

bool WithinOrIs(const GameObject& object, const GameObject* ancestor) {
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// Everything wrong with the last layout on a screen of `screen` pixels.
std::vector<std::string> LayoutFaults(const UiSystem& ui, glm::vec2 screen) {
  std::vector<std::string> faults;
  const Box whole{{0.0f, 0.0f}, screen};
  // A pixel of slack: rectangles meet at shared edges after rounding.
  auto inset = [](Box b) { return Box{b.min + 1.0f, b.max - 1.0f}; };
  const auto& targets = ui.Targets();
  for (const UiSystem::PlacedText& text : ui.Texts()) {
    const Box t{text.min, text.max};
    const GameObject& label = text.text->GetGameObject();
    if (!Contains(whole, inset(t))) faults.push_back(label.Path() + " leaves the screen");
    for (std::size_t b = 0; b < targets.size(); ++b) {
      const GameObject* owner = targets[b].object.Get();
      if (!owner || !targets[b].button || targets[b].button.Get() != owner->GetComponent<Button>()) continue;
      Box common;
      if (WithinOrIs(label, owner) || !Overlap(inset(t), {targets[b].min, targets[b].max}, &common)) continue;
      // A panel drawn between the two hides the lower one there.
      const std::size_t from = std::min(b + 1, text.targetsBelow);
      const std::size_t to = std::max(b, text.targetsBelow);
      bool hidden = false;
      for (std::size_t p = from; p < to && !hidden; ++p) {
        // (The label's own object comes right after its text; it hides nothing of it.)
        hidden = targets[p].object && targets[p].object.Get() != &label &&
                 Contains({targets[p].min, targets[p].max}, common);
      }
      if (!hidden) faults.push_back(label.Path() + " \"" + text.text->text + "\" meets the button " + owner->Path());
    }
  }
  const auto& buttons = ui.Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i].pressable) continue;
    const Box a{buttons[i].min, buttons[i].max};
    const std::string name = buttons[i].button->GetGameObject().Path();
    if (!Contains(whole, inset(a))) faults.push_back(name + " leaves the screen");
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      if (buttons[j].pressable && Overlap(inset(a), {buttons[j].min, buttons[j].max}))
        faults.push_back(name + " overlaps " + buttons[j].button->GetGameObject().Path());
    }
  }
  return faults;
}

struct Screen {
  const char* scene;
  const char* moment;
  // Brings the booted scene to the moment; the phone lies face up and still throughout.
  std::function<void(HeadlessPlatform&, const std::function<void(int)>&)> reach;
};

const Screen cScreens[] = {
    {"Title", "title", [](HeadlessPlatform&, const std::function<void(int)>& run) { run(2); }},
    {"MainGame", "shaking", [](HeadlessPlatform&, const std::function<void(int)>& run) { run(2); }},
    {"MainGame", "check button", [](HeadlessPlatform&, const std::function<void(int)>& run) { run(20); }},
    {"MainGame", "answer shown",
     [](HeadlessPlatform& p, const std::function<void(int)>& run) {
       run(20);
       p.QueueClick("MainGameManager.btnCheck");
       run(3);
     }},
    {"MainGame", "turn over",
     [](HeadlessPlatform& p, const std::function<void(int)>& run) {
       run(20);
       p.QueueClick("MainGameManager.btnCheck");
       run(3);
       p.QueueClick("MainGameManager.btnSuccess");
       run(3);
     }},
    {"MainGame", "menu open",
     [](HeadlessPlatform& p, const std::function<void(int)>& run) {
       run(20);
       p.QueueClick("MainGameManager.btnMenu");
       run(3);
     }},
    {"CardPreview", "preview", [](HeadlessPlatform&, const std::function<void(int)>& run) { run(2); }},
};

struct Size {
  const char* name;
  glm::ivec2 pixels;
};
// The last two are a phone's page in CSS pixels, upright and turned (the smallest common).
constexpr Size cSmallest{"small phone", {360, 740}};
constexpr Size cShortLandscape{"short landscape", {740, 360}};
const Size cSizes[] = {
    {"tall phone", {1080, 2400}},
    {"phone", {1080, 1920}},
    {"short phone", {1080, 1440}},
    {"landscape", {1920, 1080}},
    {"wide landscape", {2400, 1080}},
    cSmallest,
    cShortLandscape,
};

class LayoutRuleTest : public GameAssetsTest {};

TEST_F(LayoutRuleTest, NoLabelMeetsAForeignButtonAndNoButtonsOverlap) {
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Japanese}) {
    for (const Screen& screen : cScreens) {
      SCOPED_TRACE(std::string(screen.scene) + ", " + screen.moment +
                   (language == SystemLanguage::Japanese ? ", ja" : ", en"));
      runtime.reset();  // one runtime at a time
      runtime = std::make_unique<Runtime>(platform, TOVENRA_ASSET_DIR);
      InstallScriptedClicks(*runtime);
      RegisterGame(*runtime);
      platform.SetSystemLanguage(language);
      platform.SetScreenSize(cSizes[1].pixels);
      runtime->Boot(screen.scene);
      screen.reach(platform, [this](int n) { RunFrames(n); });
      for (const Size& size : cSizes) {
        platform.SetScreenSize(size.pixels);
        RunFrames(1);
        for (const std::string& fault : LayoutFaults(runtime->GetUi(), glm::vec2(size.pixels)))
          ADD_FAILURE() << size.name << ": " << fault;
        if (size.pixels != cSmallest.pixels && size.pixels != cShortLandscape.pixels) continue;
        // A phone's screen in CSS pixels: every control a thumb can hit.
        for (const UiSystem::PlacedButton& placed : runtime->GetUi().Buttons()) {
          const glm::vec2 extent = placed.max - placed.min;
          if (placed.pressable && (extent.x < 44.0f || extent.y < 44.0f))
            ADD_FAILURE() << size.name << ": " << placed.button->GetGameObject().Path() << " is " << extent.x << " x "
                          << extent.y << " px";
        }
      }
    }
  }
}

// The rule itself, on the fault the menu once had: its heading under the restart button,
// and the close button over the restart button's corner.
TEST_F(LayoutRuleTest, TheRuleFindsACoveredLabelAndOverlappingButtons) {
  std::filesystem::path dir = TestTempDir("tovenra-layout");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::copy(std::filesystem::path(TOVENRA_ASSET_DIR) / "fonts", dir / "fonts");
  auto rect = [](int x, int y, int w, int h) {
    return "{\"type\": \"RectTransform\", \"fields\": {\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, "
           "0], \"anchoredPosition\": [" +
           std::to_string(x) + ", " + std::to_string(y) + "], \"sizeDelta\": [" + std::to_string(w) + ", " +
           std::to_string(h) + "]}}";
  };
  std::ofstream(dir / "scenes" / "Menu.json")
      << "{\"objects\": [{\"name\": \"Canvas\", \"components\": [{\"type\": \"Canvas\", \"fields\": "
         "{\"referenceResolution\": [1080, 1920]}}], \"children\": ["
         "{\"name\": \"Heading\", \"components\": [" +
             rect(200, 1500, 680, 140) +
             ", {\"type\": \"Text\", \"fields\": {\"text\": \"- Menu -\", \"fontSize\": 96}}]},"
             "{\"name\": \"ReStart\", \"components\": [" +
             rect(190, 1300, 700, 260) +
             ", {\"type\": \"Image\"}, {\"type\": \"Button\"}], \"children\": [{\"name\": \"Label\", "
             "\"components\": [{\"type\": \"Text\", \"fields\": {\"text\": \"ReStart\"}}]}]},"
             "{\"name\": \"Close\", \"components\": [" +
             rect(800, 1500, 130, 130) + ", {\"type\": \"Image\"}, {\"type\": \"Button\"}]}]}]}";
  runtime.reset();
  runtime = std::make_unique<Runtime>(platform, dir);
  RegisterGame(*runtime);
  platform.SetScreenSize({1080, 1920});
  runtime->LoadSceneNow("Menu");
  RunFrames(1);
  const std::vector<std::string> faults = LayoutFaults(runtime->GetUi(), {1080.0f, 1920.0f});
  EXPECT_EQ(faults, (std::vector<std::string>{"Canvas/Heading \"- Menu -\" meets the button Canvas/ReStart",
                                              "Canvas/ReStart overlaps Canvas/Close"}));
  runtime.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tov::testing
