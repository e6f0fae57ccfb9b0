// End-of-frame destruction, references that outlive their targets, persistence across
// scene loads and finding objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/field_json.h"
#include "engine/scene/game_object.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

// Checks when objects, components and scenes really go away and what references to them read
// afterwards. The fixture registers a probe component and writes small scene files for it; the
// probe's Update runs a callback set by the test, so a test can act or look in the middle of a
// frame. A test loads a scene, takes Ref handles, asks for a destruction or a scene change and
// runs a frame, because Destroy and LoadScene take effect at its end. LoadSceneNow acts at once
// and is refused inside a frame.
class LifeProbe : public Component {
 public:
  int value = 0;
  std::function<void()> onUpdate;

  template <class V>
  void fields(V& v) {
    v("value", value);
  }
  void Update() override {
    // Calling an empty std::function throws, and probes loaded from a file start without a
    // callback.
    if (onUpdate) onUpdate();
  }
};

class LifetimeTest : public testing::RuntimeTest {
 protected:
  // The type must be registered before a scene is loaded, as the files name it by this string. The
  // values 1, 2, 3 and 10 differ so that a test can tell which object a probe sits on.
  LifetimeTest() {
    ComponentRegistry::Register<LifeProbe>("LifeProbe");
    WriteAsset("scenes/One.json", R"({"objects": [
      {"name": "Board", "components": [{"type": "LifeProbe", "fields": {"value": 1}}],
       "children": [{"name": "Cell", "components": [{"type": "LifeProbe", "fields": {"value": 2}}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "LifeProbe", "fields": {"value": 3}}]}
    ]})");
    WriteAsset("scenes/Two.json", R"({"objects": [
      {"name": "Table", "components": [{"type": "LifeProbe", "fields": {"value": 10}}]}
    ]})");
    // "Nope" is never registered, so this load fails although the file is valid JSON.
    WriteAsset("scenes/Broken.json", R"({"objects": [{"name": "Table", "components": [{"type": "Nope"}]}]})");
  }

  // Looks through the whole log, so other messages written around the wanted one do not matter.
  bool Logged(const std::string& part) const {
    for (const std::string& line : Log::Lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LifetimeTest, ADestroyedObjectExistsUntilTheEndOfTheFrameThenEveryRefReadsAsNone) {
  runtime->LoadSceneNow("One");
  GameObject* board = runtime->Find("Board");
  ASSERT_NE(board, nullptr);
  Ref<GameObject> boardRef = board;
  Ref<GameObject> cellRef = runtime->Find("Board/Cell");
  Ref<LifeProbe> cellProbe = cellRef->GetComponent<LifeProbe>();
  Ref<Component> boardProbe = Ref<Component>(board->GetComponent<LifeProbe>());

  bool seenDuringFrame = false;
  // The watcher has to update after Board in the same frame: its early return waits for the
  // destroying mark, and had it run first, seenDuringFrame would stay false.
  auto& watcher = runtime->CreateObject("Watcher").AddComponent<LifeProbe>();
  watcher.onUpdate = [&] {
    if (!boardRef || !boardRef->IsDestroying()) return;
    seenDuringFrame = runtime->Find("Board") == boardRef.Get() && runtime->Find("Board/Cell") == cellRef.Get() &&
                      cellProbe && cellProbe->value == 2 && boardProbe;
  };
  // Board is destroyed from inside its own component's Update. Deleting it at once would free the
  // callback while it is still running.
  board->GetComponent<LifeProbe>()->onUpdate = [&] { runtime->Destroy(*boardRef); };
  RunFrames(1);

  EXPECT_TRUE(seenDuringFrame);
  EXPECT_EQ(runtime->Find("Board"), nullptr);
  EXPECT_EQ(runtime->Find("Board/Cell"), nullptr);
  // Only Board was passed to Destroy; its child and the components of both went with it.
  EXPECT_FALSE(boardRef);
  EXPECT_FALSE(cellRef);
  EXPECT_FALSE(cellProbe);
  EXPECT_FALSE(boardProbe);
  EXPECT_TRUE(boardRef == nullptr);
  EXPECT_EQ(cellProbe.Get(), nullptr);
}

TEST_F(LifetimeTest, DestroyingAComponentLeavesItsObject) {
  runtime->LoadSceneNow("One");
  GameObject* cell = runtime->Find("Board/Cell");
  Ref<LifeProbe> probe = cell->GetComponent<LifeProbe>();
  // Outside a frame too, Destroy only marks the target, so the reference still reads as set until
  // a frame has run.
  runtime->Destroy(*probe);
  EXPECT_TRUE(probe);
  EXPECT_TRUE(probe->IsDestroying());
  RunFrames(1);
  EXPECT_FALSE(probe);
  EXPECT_EQ(runtime->Find("Board/Cell"), cell);
  EXPECT_EQ(cell->GetComponent<LifeProbe>(), nullptr);
}

TEST_F(LifetimeTest, DestroyingAChildDetachesItFromItsParent) {
  runtime->LoadSceneNow("One");
  GameObject* board = runtime->Find("Board");
  Ref<GameObject> cell = runtime->Find("Board/Cell");
  runtime->Destroy(*cell);
  // Asking twice for the same object must count as one request. The child stays attached until the
  // frame ends.
  runtime->Destroy(*cell);
  EXPECT_EQ(board->ChildCount(), 1u);
  RunFrames(1);
  EXPECT_FALSE(cell);
  EXPECT_EQ(board->ChildCount(), 0u);
  EXPECT_THROW(board->Child(0), std::out_of_range);
}

TEST_F(LifetimeTest, LoadSceneNowReplacesTheSceneAndKeepsPersistentObjects) {
  runtime->LoadSceneNow("One");
  GameObject& keep = runtime->CreateObject("Keep");
  GameObject& keptChild = runtime->CreateObject("Inside");
  // The child is attached before its parent is marked and is never marked itself, yet it has to
  // survive as well.
  keptChild.SetParent(&keep);
  keep.AddComponent<LifeProbe>();
  keep.MarkPersistent();
  Ref<GameObject> board = runtime->Find("Board");
  Ref<GameObject> hidden;
  // Find skips inactive objects, so the reference to Hidden has to come from VisitAll.
  runtime->VisitAll([&](GameObject& o) {
    if (o.Name() == "Hidden") hidden = o;
  });
  ASSERT_TRUE(hidden);

  runtime->LoadSceneNow("Two");
  EXPECT_EQ(runtime->GetSceneName(), "Two");
  EXPECT_FALSE(board);
  EXPECT_FALSE(hidden);
  // Comparing addresses shows that the same objects survived, not copies of them.
  EXPECT_EQ(runtime->Find("Keep"), &keep);
  EXPECT_EQ(runtime->Find("Keep/Inside"), &keptChild);
  EXPECT_TRUE(keep.IsPersistent());
  EXPECT_TRUE(keptChild.IsPersistent());
  ASSERT_NE(runtime->Find("Table"), nullptr);
  EXPECT_EQ(runtime->Find("Table")->GetComponent<LifeProbe>()->value, 10);
}

TEST_F(LifetimeTest, LoadSceneWaitsForTheEndOfTheFrame) {
  runtime->LoadSceneNow("One");
  runtime->LoadScene("Two");
  EXPECT_EQ(runtime->GetSceneName(), "One");
  bool boardDuringFrame = false;
  runtime->Find("Board")->GetComponent<LifeProbe>()->onUpdate = [&] {
    boardDuringFrame = runtime->Find("Board") != nullptr;
  };
  RunFrames(1);
  EXPECT_TRUE(boardDuringFrame);
  EXPECT_EQ(runtime->GetSceneName(), "Two");
  EXPECT_EQ(runtime->Find("Board"), nullptr);
  EXPECT_NE(runtime->Find("Table"), nullptr);
}

TEST_F(LifetimeTest, LoadSceneNowFromInsideAFrameIsRefusedAndLogged) {
  runtime->LoadSceneNow("One");
  // The callback runs within RunFrames, which makes this a call from inside a frame.
  runtime->Find("Board")->GetComponent<LifeProbe>()->onUpdate = [&] { runtime->LoadSceneNow("Two"); };
  Log::Clear();
  RunFrames(1);
  EXPECT_EQ(runtime->GetSceneName(), "One");
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("use LoadScene"), std::string::npos) << Log::Lines().back();
}

TEST_F(LifetimeTest, ABrokenOrMissingSceneLeavesTheCurrentSceneInPlace) {
  runtime->LoadSceneNow("One");
  Ref<GameObject> board = runtime->Find("Board");

  // "Broken" fails on its component type and "Absent" on the lack of a file. Either way the old
  // scene may be dropped only once the new one has loaded.
  EXPECT_THROW(runtime->LoadSceneNow("Broken"), SceneFileError);
  EXPECT_THROW(runtime->LoadSceneNow("Absent"), SceneFileError);
  EXPECT_TRUE(board);
  EXPECT_EQ(runtime->GetSceneName(), "One");

  // The deferred load runs at the end of the frame, where no caller waits for an exception, so its
  // failure goes to the log.
  runtime->LoadScene("Broken");
  RunFrames(1);
  EXPECT_TRUE(board);
  EXPECT_EQ(runtime->GetSceneName(), "One");
  EXPECT_TRUE(Logged("scene \"Broken\" could not be loaded"));
  EXPECT_TRUE(Logged("Broken.json"));
  // Nothing of the refused file was left behind.
  EXPECT_EQ(runtime->Find("Table"), nullptr);
}

TEST_F(LifetimeTest, FindingSkipsInactiveObjectsAndTheirChildren) {
  runtime->LoadSceneNow("One");
  GameObject& keep = runtime->CreateObject("Keep");
  keep.MarkPersistent();
  keep.AddComponent<LifeProbe>().value = 0;

  auto values = [&] {
    std::vector<int> found;
    for (LifeProbe* p : runtime->FindObjectsOfType<LifeProbe>()) found.push_back(p->value);
    return found;
  };
  // The persistent object comes first although it was created after the scene was loaded. Hidden's
  // 3 is left out.
  EXPECT_EQ(values(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(runtime->FindObjectOfType<LifeProbe>()->value, 0);

  runtime->Find("Board")->SetActive(false);
  // Cell's own active flag was not touched; switching its parent off is enough to hide it.
  EXPECT_EQ(values(), (std::vector<int>{0}));
  EXPECT_EQ(runtime->Find("Board/Cell"), nullptr);
  keep.SetActive(false);
  EXPECT_EQ(runtime->FindObjectOfType<LifeProbe>(), nullptr);
  EXPECT_EQ(runtime->Find("Missing/Path"), nullptr);
}

}  // namespace
}  // namespace tov
