// Hook order and hook failures, as game code relies on them.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

// One list for all probes, so that hooks of different objects line up in call order, including
// probes made from scene files, which get no reference to the test.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Records "<label>.<Hook>" for every hook; throws from the hook named by `throwIn`.
class HookProbe : public Component {
 public:
  // Tells apart probes that share an object; left empty, the object's name stands in for it.
  std::string tag;
  // Compared with the bare hook name, such as "Update"; empty, it matches no hook.
  std::string throwIn;
  std::function<void(HookProbe&)> onUpdate;  // runs inside Update (not a scene field)

  template <class V>
  void fields(V& v) {
    v("tag", tag);
    v("throwIn", throwIn);
  }

  std::string Label() const { return tag.empty() ? GetGameObject().Name() : tag; }

  void Awake() override { Hit("Awake"); }
  void OnEnable() override { Hit("OnEnable"); }
  void Start() override { Hit("Start"); }
  void Update() override {
    // Recorded before the callback runs, so whatever the callback causes comes after this probe's
    // own Update in the list.
    Hit("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Hit("OnDisable"); }
  void OnDestroy() override { Hit("OnDestroy"); }

 private:
  // Records first and throws second, so a failing hook still shows in the event list: with throwIn
  // "Update" on "Bad", "Bad.Update" is listed before the exception leaves.
  void Hit(const std::string& hook) {
    Events().push_back(Label() + "." + hook);
    if (throwIn == hook) throw std::runtime_error("probe failed in " + hook);
  }
};

// A second type, to see that a failing hook does not stop other components.
class HookWitness : public Component {
 public:
  int updates = 0;
  template <class V>
  void fields(V& v) {
    v("updates", updates);
  }
  void Update() override { ++updates; }
};

class HooksTest : public testing::RuntimeTest {
 protected:
  HooksTest() {
    // This name, not the C++ class name, is what the scene files give as "type" and what the
    // failure messages in the log show.
    ComponentRegistry::Register<HookProbe>("HooksProbe");
    ComponentRegistry::Register<HookWitness>("HooksWitness");
    // The list is static and outlives a test, so events left by an earlier one in the same process
    // would otherwise turn up in the first Take.
    Events().clear();
  }

  // The events since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    // Swapping empties the shared list and hands over its contents in one step. Tests also call
    // Take without using the result, to drop the events of their setup.
    taken.swap(Events());
    return taken;
  }

  bool Logged(const std::string& part) const {
    for (const std::string& line : Log::Lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

using Strings = std::vector<std::string>;

TEST_F(HooksTest, AwakeAndOnEnableRunInsideAddComponentAndStartAtTheNextFrame) {
  GameObject& object = runtime->CreateObject("A");
  object.AddComponent<HookProbe>();
  EXPECT_EQ(Take(), (Strings{"A.Awake", "A.OnEnable"}));

  // Start is held back until the frame runs, then comes just before the first Update; the second
  // frame has no Start.
  RunFrames(1);
  EXPECT_EQ(Take(), (Strings{"A.Start", "A.Update"}));
  RunFrames(1);
  EXPECT_EQ(Take(), (Strings{"A.Update"}));
}

TEST_F(HooksTest, AComponentAddedDuringUpdateStartsAtTheNextFrame) {
  auto& spawner = runtime->CreateObject("Spawner").AddComponent<HookProbe>();
  RunFrames(1);
  Take();
  spawner.onUpdate = [](HookProbe& self) {
    self.onUpdate = nullptr;
    self.GetGameObject().AddComponent<HookProbe>().tag = "late";
  };
  RunFrames(1);
  // The new component awoke under the object's name (its tag is set after AddComponent).
  EXPECT_EQ(Take(), (Strings{"Spawner.Update", "Spawner.Awake", "Spawner.OnEnable"}));
  RunFrames(1);
  // Start of the new component comes ahead of every Update of the frame, even that of Spawner,
  // which stands before it on the same object.
  EXPECT_EQ(Take(), (Strings{"late.Start", "Spawner.Update", "late.Update"}));
}

TEST_F(HooksTest, UpdatesRunPersistentObjectsFirstThenTheSceneInFileOrder) {
  WriteAsset("scenes/Order.json", R"({"objects": [
    {"name": "A", "components": [{"type": "HooksProbe", "fields": {"tag": "A1"}},
                                 {"type": "HooksProbe", "fields": {"tag": "A2"}}],
     "children": [{"name": "Child", "components": [{"type": "HooksProbe"}],
                   "children": [{"name": "Grandchild", "components": [{"type": "HooksProbe"}]}]}]},
    {"name": "B", "components": [{"type": "HooksProbe"}]}
  ]})");
  runtime->LoadSceneNow("Order");
  // Made after the scene, as the start-up call makes the session, yet updated first.
  GameObject& persistent = runtime->CreateObject("Keep");
  // Being persistent, not being older, moves the object to the front: it is created after the
  // scene has loaded and still updates before A1.
  persistent.MarkPersistent();
  persistent.AddComponent<HookProbe>();
  RunFrames(1);
  Take();
  RunFrames(1);
  // Depth first: the components of an object in their order, then its children with everything
  // below them, and only then the next root. B therefore comes after Grandchild.
  EXPECT_EQ(Take(),
            (Strings{"Keep.Update", "A1.Update", "A2.Update", "Child.Update", "Grandchild.Update", "B.Update"}));
}

TEST_F(HooksTest, StartRunsInCreationOrderBeforeAnyUpdate) {
  WriteAsset("scenes/Two.json", R"({"objects": [
    {"name": "First", "components": [{"type": "HooksProbe"}]},
    {"name": "Second", "components": [{"type": "HooksProbe"}]}
  ]})");
  runtime->LoadSceneNow("Two");
  // Loading finishes one object's Awake and OnEnable before it turns to the next, whereas the
  // Starts below all run before the first Update.
  EXPECT_EQ(Take(), (Strings{"First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable"}));
  RunFrames(1);
  EXPECT_EQ(Take(), (Strings{"First.Start", "Second.Start", "First.Update", "Second.Update"}));
}

TEST_F(HooksTest, AComponentOnAnInactiveObjectAwakesAndStartsOnlyWhenTheObjectBecomesActive) {
  WriteAsset("scenes/Sleepy.json", R"({"objects": [
    {"name": "Off", "active": false, "components": [{"type": "HooksProbe"}],
     "children": [{"name": "Kid", "components": [{"type": "HooksProbe"}]}]}
  ]})");
  runtime->LoadSceneNow("Sleepy");
  GameObject* off = nullptr;
  // Find passes over inactive objects, as the check further down shows, so the object has to be
  // picked out by visiting all of them.
  runtime->VisitAll([&](GameObject& o) {
    if (o.Name() == "Off") off = &o;
  });
  ASSERT_NE(off, nullptr);
  // No hook has run yet, so the tag is in place before Awake, which is later recorded as
  // "added.Awake" and not under the object's name.
  off->AddComponent<HookProbe>().tag = "added";
  RunFrames(3);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(runtime->Find("Off"), nullptr);

  // The hooks run inside this call: Awake and OnEnable together for each component, the object's
  // own first, then Kid, which was inactive only through its parent.
  off->SetActive(true);
  EXPECT_EQ(Take(),
            (Strings{"Off.Awake", "Off.OnEnable", "added.Awake", "added.OnEnable", "Kid.Awake", "Kid.OnEnable"}));
  RunFrames(1);
  EXPECT_EQ(Take(), (Strings{"Off.Start", "added.Start", "Kid.Start", "Off.Update", "added.Update", "Kid.Update"}));

  // Deactivating and reactivating again neither awakes nor starts a second time.
  off->SetActive(false);
  EXPECT_EQ(Take(), (Strings{"Off.OnDisable", "added.OnDisable", "Kid.OnDisable"}));
  RunFrames(1);
  EXPECT_EQ(Take(), Strings{});
  off->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(Take(),
            (Strings{"Off.OnEnable", "added.OnEnable", "Kid.OnEnable", "Off.Update", "added.Update", "Kid.Update"}));
}

TEST_F(HooksTest, ADisabledComponentAwakesButStartsAndUpdatesOnlyOnceEnabled) {
  WriteAsset("scenes/Disabled.json", R"({"objects": [
    {"name": "Box", "components": [{"type": "HooksProbe", "enabled": false}]}
  ]})");
  runtime->LoadSceneNow("Disabled");
  // Awake depends on the object being active and not on the component being enabled; OnEnable and
  // Start wait for both.
  EXPECT_EQ(Take(), (Strings{"Box.Awake"}));
  RunFrames(2);
  EXPECT_EQ(Take(), Strings{});

  auto* probe = runtime->Find("Box")->GetComponent<HookProbe>();
  probe->SetEnabled(true);
  EXPECT_EQ(Take(), (Strings{"Box.OnEnable"}));
  RunFrames(1);
  EXPECT_EQ(Take(), (Strings{"Box.Start", "Box.Update"}));

  probe->SetEnabled(false);
  // A repeated call changes nothing, so the list below holds one OnDisable.
  probe->SetEnabled(false);
  EXPECT_EQ(Take(), (Strings{"Box.OnDisable"}));
  RunFrames(1);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_FALSE(probe->IsActiveAndEnabled());
  probe->SetEnabled(true);
  EXPECT_EQ(Take(), (Strings{"Box.OnEnable"}));
  EXPECT_TRUE(probe->IsActiveAndEnabled());
}

TEST_F(HooksTest, DestructionRunsOnDisableThenOnDestroyAtTheEndOfTheFrame) {
  GameObject& parent = runtime->CreateObject("Parent");
  parent.AddComponent<HookProbe>();
  GameObject& child = runtime->CreateObject("Child");
  child.SetParent(&parent);
  child.AddComponent<HookProbe>();
  GameObject& sleeping = runtime->CreateObject("Sleeping");
  sleeping.AddComponent<HookProbe>();
  // This probe awoke while its object was still active and has had its OnDisable by now. That is
  // why it is still owed an OnDestroy, but no second OnDisable.
  sleeping.SetActive(false);
  RunFrames(1);
  Take();

  parent.GetComponent<HookProbe>()->onUpdate = [&](HookProbe& self) {
    self.onUpdate = nullptr;
    runtime->Destroy(self.GetGameObject());
    runtime->Destroy(sleeping);
    Events().push_back("marked");
  };
  RunFrames(1);
  // Whatever was already live is disabled first; an inactive object only gets OnDestroy.
  EXPECT_EQ(Take(), (Strings{"Parent.Update", "marked", "Child.Update", "Parent.OnDisable", "Child.OnDisable",
                             "Parent.OnDestroy", "Child.OnDestroy", "Sleeping.OnDestroy"}));
}

TEST_F(HooksTest, DestroyingOneComponentDisablesAndDestroysOnlyThatComponent) {
  GameObject& object = runtime->CreateObject("Box");
  auto& doomed = object.AddComponent<HookProbe>();
  doomed.tag = "doomed";
  object.AddComponent<HookProbe>().tag = "kept";
  RunFrames(1);
  Take();

  runtime->Destroy(doomed);
  // Marking the same component twice must not run its hooks twice or remove it twice.
  runtime->Destroy(doomed);
  RunFrames(1);
  // The marked component still gets the Update of this frame; its OnDisable and OnDestroy follow
  // after all updates.
  EXPECT_EQ(Take(), (Strings{"doomed.Update", "kept.Update", "doomed.OnDisable", "doomed.OnDestroy"}));
  ASSERT_EQ(object.ComponentCount(), 1u);
  RunFrames(1);
  EXPECT_EQ(Take(), (Strings{"kept.Update"}));

  // A component that never awoke (its object was never active) gets no hooks at all.
  GameObject& asleep = runtime->CreateObject("Asleep");
  asleep.SetActive(false);
  runtime->Destroy(asleep.AddComponent<HookProbe>());
  RunFrames(1);
  EXPECT_EQ(Take(), (Strings{"kept.Update"}));
  // Without hooks to show it, the component count is the proof that the component was removed.
  EXPECT_EQ(asleep.ComponentCount(), 0u);
}

// Each hook, when it throws: the failure is logged with the hook, the component type and
// the object's path, and the frame goes on (the witness on the same object still updates).
TEST_F(HooksTest, AHookThatThrowsIsLoggedWithItsObjectAndComponentAndTheFrameGoesOn) {
  for (const char* hook : {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    // Drops the messages of the previous pass, so the line looked for below comes from this hook.
    Log::Clear();
    GameObject& root = runtime->CreateObject("Root");
    GameObject& object = runtime->CreateObject("Faulty");
    object.SetParent(&root);
    // Inactive before the probe is added, so that `throwIn` is set before Awake and OnEnable run;
    // on an active object both would be over when AddComponent returns.
    object.SetActive(false);
    auto& probe = object.AddComponent<HookProbe>();
    probe.throwIn = hook;
    auto& witness = object.AddComponent<HookWitness>();
    EXPECT_NO_THROW(object.SetActive(true));
    EXPECT_NO_THROW(RunFrames(2));
    // One update for each of the two frames, whichever hook of the probe failed, a failed Awake or
    // OnEnable included.
    EXPECT_EQ(witness.updates, 2);
    // Switching off brings on OnDisable and destroying the root brings on OnDestroy, so the one
    // sequence reaches all six hooks. It also clears the objects away before the next pass reuses
    // their names.
    EXPECT_NO_THROW(object.SetActive(false));
    runtime->Destroy(root);
    EXPECT_NO_THROW(RunFrames(1));
    EXPECT_TRUE(Logged(std::string(hook) + " of HooksProbe on \"Root/Faulty\" threw: probe failed in " + hook))
        << ::testing::PrintToString(Log::Lines());
  }
}

TEST_F(HooksTest, AnUpdateThatThrowsIsRetriedEachFrameAndDoesNotStopLaterComponents) {
  WriteAsset("scenes/Faulty.json", R"({"objects": [
    {"name": "Bad", "components": [{"type": "HooksProbe", "fields": {"throwIn": "Update"}}]},
    {"name": "Good", "components": [{"type": "HooksProbe"}]}
  ]})");
  runtime->LoadSceneNow("Faulty");
  RunFrames(1);
  Take();
  RunFrames(2);
  // A failed Update does not switch its component off: Bad is called again in the second frame,
  // and Good, which comes after it, misses neither frame.
  EXPECT_EQ(Take(), (Strings{"Bad.Update", "Good.Update", "Bad.Update", "Good.Update"}));
  EXPECT_TRUE(Logged("Update of HooksProbe on \"Bad\" threw"));
}

}  // namespace
}  // namespace tov
