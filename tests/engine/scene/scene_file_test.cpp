// Scene and template files: every field kind loads and dumps through the one declaration,
// bad files are refused with a message a person can act on, named messages reach their
// receivers.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/component_registration.h"
#include "engine/scene/field_json.h"
#include "engine/scene/game_object.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

// Checks how scene and template JSON turns into live objects and how components are written back
// as JSON. Each probe component lists its fields once in fields(), and both loading and dumping go
// through that list, so a test can load a file, compare pointers and values, then compare the dump
// with the source text. References are written as object paths and resolved to objects or
// components. Refused input must raise SceneFileError with a message naming the place of the
// mistake, and must leave nothing behind. The last test sends messages by name to the methods a
// component lists in messages().
enum class Mood { Calm, Giddy, Cross };
enum class Rank { Low, High };  // no names: written as a number

}  // namespace

// A specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it.
template <>
struct EnumNames<Mood> {
  // The names follow the order of the enumerators: "Giddy" is at index 1 and Mood::Giddy is 1.
  // Reordering one list without the other would load wrong moods.
  static constexpr std::array<std::string_view, 3> cNames{"Calm", "Giddy", "Cross"};
};

namespace {

// The smallest thing a component reference can point to; the id tells a test which one was
// reached.
class FieldTarget : public Component {
 public:
  int id = 0;
  template <class V>
  void fields(V& v) {
    v("id", id);
  }
};

// A second type that fits a reference to FieldTarget.
class OtherTarget : public FieldTarget {};

// A plain record, not a component, so its fields are read as part of the component that holds it.
// The holder makes sure references are also resolved inside records, lists and shared pointers.
struct Slot {
  int count = 0;
  std::string label;
  Ref<GameObject> holder;
  template <class V>
  void fields(V& v) {
    v("count", count);
    v("label", label);
    v("holder", holder);
  }
};

// Has one member for each kind of field the tests load. A member added here also needs its line in
// fields() and a value in the JSON texts, since the dump is compared as a whole.
class FieldProbe : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0.0f;
  std::string title;
  Mood mood = Mood::Calm;
  Rank rank = Rank::Low;
  glm::vec3 offset{0.0f};
  std::vector<int> list;
  std::array<float, 2> pair{};
  Slot slot;
  std::vector<Slot> slots;
  // Stays null when the file leaves it out. Copying the pointer itself would make two components
  // share one Slot, which the template copy test looks for.
  std::shared_ptr<Slot> maybe;
  Ref<GameObject> other;
  Ref<FieldTarget> target;
  std::vector<Ref<FieldTarget>> targets;

  template <class V>
  void fields(V& v) {
    v("flag", flag);
    v("count", count);
    v("ratio", ratio);
    v("title", title);
    v("mood", mood);
    v("rank", rank);
    v("offset", offset);
    v("list", list);
    v("pair", pair);
    v("slot", slot);
    v("slots", slots);
    v("maybe", maybe);
    v("other", other);
    v("target", target);
    v("targets", targets);
  }
};

// Cannot work without its lid or either hinge.
class RequiredProbe : public Component {
 public:
  Ref<GameObject> lid;
  std::array<Ref<GameObject>, 2> hinges;

  template <class V>
  void fields(V& v) {
    // Unlike a plain v(...), Required refuses a file that leaves the reference out or sets it to
    // null. For an array each element is checked, so the message can name "hinges[1]".
    v.Required("lid", lid);
    v.Required("hinges", hinges);
  }
};

// Each made gets the next serial, unless a file sets it.
class SerialProbe : public Component {
 public:
  inline static int nextSerial = 0;
  // The initializer runs at each construction, so a copy that is built anew gets a higher number,
  // while a value carried over from another instance would repeat.
  int serial = nextSerial++;
  int id = 0;
  template <class V>
  void fields(V& v) {
    v("serial", serial);
    v("id", id);
  }
};

class MessageProbe : public Component {
 public:
  std::vector<std::string> heard;

  template <class V>
  void fields(V&) {}
  // Ties each message name to a method; the method's parameter decides which argument a sender may
  // pass.
  template <class M>
  static void messages(M& m) {
    m("Ping", &MessageProbe::Ping);
    m("Add", &MessageProbe::Add);
    m("Say", &MessageProbe::Say);
  }

  void Ping() { heard.push_back("ping"); }
  void Add(int n) { heard.push_back("add " + std::to_string(n)); }
  void Say(const std::string& text) { heard.push_back("say " + text); }
};

class SceneFileTest : public testing::RuntimeTest {
 protected:
  // Types have to be known by name before a file mentions them. OtherTarget is registered
  // separately from its base, because files also use its name to pick a component, as in
  // "Box#OtherTarget".
  SceneFileTest() {
    ComponentRegistry::Register<FieldTarget>("FieldTarget");
    ComponentRegistry::Register<OtherTarget>("OtherTarget");
    ComponentRegistry::Register<FieldProbe>("FieldProbe");
    ComponentRegistry::Register<MessageProbe>("MessageProbe");
    ComponentRegistry::Register<RequiredProbe>("RequiredProbe");
    ComponentRegistry::Register<SerialProbe>("SerialProbe");
  }

  // Writes through the component's runtime type, so callers need only a Component reference and
  // get the fields of the actual class.
  static nlohmann::json Dumped(const Component& c) {
    nlohmann::json out;
    c.Type().writeFields(c, out);
    return out;
  }
};

// Serves both as input and as expected dump, so it sets every field of FieldProbe and writes
// values and paths in the form the dump uses.
const char* const cEveryKind = R"({
  "flag": true, "count": -7, "ratio": 0.1, "title": "ゲーム Start",
  "mood": "Giddy", "rank": 1, "offset": [0.1, -2, 3.5], "list": [3, 1, 2], "pair": [0.25, 0.75],
  "slot": {"count": 4, "label": "top", "holder": "Holder/Item"},
  "slots": [{"count": 1, "label": "a", "holder": null}, {"count": 2, "label": "b", "holder": "Holder"}],
  "maybe": {"count": 9, "label": "", "holder": null},
  "other": "Holder/Item", "target": "Holder/Item", "targets": ["Holder/Item", null]
})";

TEST_F(SceneFileTest, EveryFieldKindLoadsAndDumpsBackUnchanged) {
  // Probe is listed before Holder, so its references point to objects that come later in the file
  // and must still be found.
  WriteAsset("scenes/Kinds.json", std::string(R"({"objects": [
    {"name": "Probe", "components": [{"type": "FieldProbe", "fields": )") +
                                      cEveryKind + R"(}]},
    {"name": "Holder", "children": [{"name": "Item", "components": [{"type": "FieldTarget", "fields": {"id": 5}}]}]}
  ]})");
  runtime->LoadSceneNow("Kinds");
  auto* probe = runtime->Find("Probe")->GetComponent<FieldProbe>();
  GameObject* item = runtime->Find("Holder/Item");
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(item, nullptr);

  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->count, -7);
  EXPECT_FLOAT_EQ(probe->ratio, 0.1f);
  EXPECT_EQ(probe->title, "ゲーム Start");
  EXPECT_EQ(probe->mood, Mood::Giddy);
  EXPECT_EQ(probe->rank, Rank::High);
  EXPECT_EQ(probe->offset, glm::vec3(0.1f, -2.0f, 3.5f));
  EXPECT_EQ(probe->list, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(probe->pair, (std::array<float, 2>{0.25f, 0.75f}));
  EXPECT_EQ(probe->slot.count, 4);
  EXPECT_EQ(probe->slot.holder.Get(), item);
  ASSERT_EQ(probe->slots.size(), 2u);
  EXPECT_EQ(probe->slots[0].holder.Get(), nullptr);
  EXPECT_EQ(probe->slots[1].holder.Get(), runtime->Find("Holder"));
  ASSERT_NE(probe->maybe, nullptr);
  EXPECT_EQ(probe->maybe->count, 9);
  EXPECT_EQ(probe->other.Get(), item);
  // "other" and "target" hold the same path; the type of the reference decides whether it yields
  // the object or its FieldTarget.
  EXPECT_EQ(probe->target.Get(), item->GetComponent<FieldTarget>());
  ASSERT_EQ(probe->targets.size(), 2u);
  EXPECT_EQ(probe->targets[0].Get(), item->GetComponent<FieldTarget>());
  EXPECT_EQ(probe->targets[1].Get(), nullptr);

  // Floats dump as the shortest text that reads back as the same float (0.1, not 0.100000001).
  EXPECT_EQ(Dumped(*probe), nlohmann::json::parse(cEveryKind)) << Dumped(*probe).dump();
}

TEST_F(SceneFileTest, AReferenceNamesWhichComponentOfItsTypeItMeansAndAnAmbiguousOneIsRefused) {
  // Box holds three components that fit a FieldTarget reference: ids 1, 2 and 3.
  auto scene = [](const std::string& target) {
    // Indices count the fitting components from 0: "Box#0" is id 1, "Box#1" is the OtherTarget
    // with id 2, and "Box#2" is id 3.
    return R"({"objects": [
      {"name": "Probe", "components": [{"type": "FieldProbe", "fields": {"target": ")" +
           target + R"("}}]},
      {"name": "Box", "components": [{"type": "FieldTarget", "fields": {"id": 1}},
        {"type": "OtherTarget", "fields": {"id": 2}}, {"type": "FieldTarget", "fields": {"id": 3}}]},
      {"name": "Single", "components": [{"type": "OtherTarget", "fields": {"id": 4}}]}
    ]})";
  };
  struct Chosen {
    const char* written;
    int id;
    const char* dumped;
  };
  // The dump takes the shortest form that is still unique. "Box#1" comes back as "Box#OtherTarget"
  // because only one component has that type, "Box#2" keeps its index because two are plain
  // FieldTargets, and "Single#OtherTarget" loses its suffix because nothing else there fits.
  for (const Chosen& c : {Chosen{"Box#OtherTarget", 2, "Box#OtherTarget"}, Chosen{"Box#0", 1, "Box#0"},
                          Chosen{"Box#2", 3, "Box#2"}, Chosen{"Box#1", 2, "Box#OtherTarget"},
                          Chosen{"Single", 4, "Single"}, Chosen{"Single#OtherTarget", 4, "Single"}}) {
    SCOPED_TRACE(c.written);
    WriteAsset("scenes/Named.json", scene(c.written));
    runtime->LoadSceneNow("Named");
    auto* probe = runtime->Find("Probe")->GetComponent<FieldProbe>();
    ASSERT_NE(probe->target.Get(), nullptr);
    EXPECT_EQ(probe->target->id, c.id);
    EXPECT_EQ(Dumped(*probe)["target"], c.dumped);
  }

  struct Refused {
    const char* what;
    std::string scene;
    std::vector<std::string> named;
  };
  // A type after the mark means the exact type: "Box#FieldTarget" matches ids 1 and 3 but not the
  // derived OtherTarget, hence "2 FieldTarget components", while plain "Box" counts all 3 that
  // fit. Index 3 is one past the last.
  const std::vector<Refused> refused = {
      {"ambiguous", scene("Box"), {"\"target\"", "3 FieldTarget components", "ambiguous", "Box#OtherTarget", "Box#1"}},
      {"ambiguous type", scene("Box#FieldTarget"), {"\"target\"", "2 FieldTarget components", "index"}},
      {"no such index", scene("Box#3"), {"\"target\"", "none at index 3"}},
      {"no such type", scene("Box#Teapot"), {"\"target\"", "no Teapot component"}},
      {"nothing after the mark", scene("Box#"), {"\"target\"", "after '#'"}},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.what);
    WriteAsset("scenes/Bad.json", c.scene);
    try {
      runtime->LoadSceneNow("Bad");
      // ADD_FAILURE records the failure and goes on, so one accepted scene does not hide the
      // results of the cases after it.
      ADD_FAILURE() << "the scene was accepted";
    } catch (const SceneFileError& e) {
      const std::string message = e.what();
      for (const std::string& part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
  }
}

TEST_F(SceneFileTest, AbsentFieldsKeepTheComponentsDefaultsAndAReferenceToADestroyedTargetDumpsAsNull) {
  // Probe sets only two fields and Item has no "fields" key at all; both must load.
  WriteAsset("scenes/Sparse.json", R"({"objects": [
    {"name": "Probe", "components": [{"type": "FieldProbe", "fields": {"count": 2, "target": "Item"}}]},
    {"name": "Item", "components": [{"type": "FieldTarget"}]}
  ]})");
  runtime->LoadSceneNow("Sparse");
  auto* probe = runtime->Find("Probe")->GetComponent<FieldProbe>();
  EXPECT_EQ(probe->count, 2);
  EXPECT_EQ(probe->mood, Mood::Calm);
  EXPECT_EQ(probe->maybe, nullptr);
  EXPECT_EQ(Dumped(*probe)["target"], "Item");

  // Destroy only marks the object, so a frame has to run before the reference reads as empty.
  runtime->Destroy(*runtime->Find("Item"));
  RunFrames(1);
  EXPECT_FALSE(probe->target);
  // The path of a target that is gone cannot be written any more, so the key stays in the dump
  // with null as its value.
  EXPECT_TRUE(Dumped(*probe)["target"].is_null());
}

// One bad scene and what its refusal must say; the label in "what" shows up in the trace of a
// failing case.
struct Refusal {
  const char* what;
  const char* scene;
  std::vector<std::string> named;  // parts the message must contain, besides the file
};

TEST_F(SceneFileTest, BadScenesAreRefusedNamingTheFileTheObjectAndTheField) {
  // Places are given as paths: a dot enters a record ("slot.size"), brackets hold an index from 0
  // ("list[1]" is the 2.5), and a child object appears as "Box/Lid". The integer 4294967297 is
  // 2^32 + 1, which cut down to 32 bits would become a harmless-looking 1, so it has to be refused
  // by range. In the case of a missing component, "Box" does exist but holds only a FieldProbe.
  // For the required array, a missing or short one is reported as a whole, a null by its element.
  const std::vector<Refusal> cases = {
      {"unknown component",
       R"({"objects": [{"name": "Box", "components": [{"type": "Teapot"}]}]})",
       {"\"Box\"", "Teapot"}},
      {"unknown field",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"colour": 1}}]}]})",
       {"\"Box\"", "FieldProbe", "\"colour\"", "unknown field"}},
      {"unknown field in a record",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"slot": {"size": 1}}}]}]})",
       {"\"Box\"", "\"slot.size\""}},
      {"wrong kind of value",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"count": "three"}}]}]})",
       {"\"Box\"", "\"count\"", "integer"}},
      {"integer out of range",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"count": 4294967297}}]}]})",
       {"\"Box\"", "\"count\"", "out of range"}},
      {"wrong element in a list",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"list": [1, 2.5]}}]}]})",
       {"\"Box\"", "\"list[1]\""}},
      {"array of the wrong length",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"pair": [1]}}]}]})",
       {"\"Box\"", "\"pair\""}},
      {"unknown enum value",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"mood": "Sleepy"}}]}]})",
       {"\"Box\"", "\"mood\"", "Sleepy"}},
      {"unknown reference",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"other": "Nowhere"}}]}]})",
       {"\"Box\"", "\"other\"", "Nowhere"}},
      {"reference to an object without the component",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"target": "Box"}}]}]})",
       {"\"Box\"", "\"target\"", "FieldTarget"}},
      {"reference inside a record",
       R"({"objects": [{"name": "Box", "components": [{"type": "FieldProbe", "fields": {"slots": [{"holder": "Gone"}]}}]}]})",
       {"\"Box\"", "\"slots[0].holder\"", "Gone"}},
      {"a child's bad field",
       R"({"objects": [{"name": "Box", "children": [{"name": "Lid", "components": [{"type": "FieldTarget", "fields": {"id": true}}]}]}]})",
       {"\"Box/Lid\"", "FieldTarget", "\"id\""}},
      {"required reference null",
       R"({"objects": [{"name": "Box", "components": [{"type": "RequiredProbe", "fields": {"lid": null, "hinges": ["Box", "Box"]}}]}]})",
       {"\"Box\"", "RequiredProbe", "\"lid\"", "is required", "is null"}},
      {"required array left out",
       R"({"objects": [{"name": "Box", "components": [{"type": "RequiredProbe", "fields": {"lid": "Box"}}]}]})",
       {"\"Box\"", "\"hinges\"", "is not set"}},
      {"required array with a null element",
       R"({"objects": [{"name": "Box", "components": [{"type": "RequiredProbe", "fields": {"lid": "Box", "hinges": ["Box", null]}}]}]})",
       {"\"Box\"", "\"hinges[1]\"", "is null"}},
      {"required array too short",
       R"({"objects": [{"name": "Box", "components": [{"type": "RequiredProbe", "fields": {"lid": "Box", "hinges": ["Box"]}}]}]})",
       {"\"Box\"", "\"hinges\"", "2 elements"}},
      {"unknown object key", R"({"objects": [{"name": "Box", "colour": "red"}]})", {"\"Box\"", "\"colour\""}},
      {"object without a name", R"({"objects": [{"components": []}]})", {"name"}},
      {"no objects", R"({"things": []})", {"\"things\""}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file, so this also relies on scenes being read from the file
    // at each load.
    WriteAsset("scenes/Bad.json", c.scene);
    try {
      runtime->LoadSceneNow("Bad");
      ADD_FAILURE() << "the scene was accepted";
    } catch (const SceneFileError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
      for (const std::string& part : c.named) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
  }
  // No load has succeeded in this test, so the scene name is still empty.
  EXPECT_EQ(runtime->GetSceneName(), "");
  int objects = 0;
  // VisitAll also reaches inactive objects, so leftovers of a half-built scene could not escape
  // the count.
  runtime->VisitAll([&](GameObject&) { ++objects; });
  EXPECT_EQ(objects, 0);
}

TEST_F(SceneFileTest, MalformedJsonIsRefusedWithTheLineAndColumnOfTheMistake) {
  WriteAsset("scenes/Syntax.json", "{\"objects\": [\n  {\"name\": \"Box\",,}\n]}\n");
  try {
    runtime->LoadSceneNow("Syntax");
    FAIL() << "the scene was accepted";
  } catch (const SceneFileError& e) {
    // The second comma is the 18th character of line 2.
    EXPECT_NE(std::string(e.what()).find("Syntax.json:2:18:"), std::string::npos) << e.what();
  }
  // Here the text simply ends inside the array, so there is no wrong character to point at.
  WriteAsset("scenes/Cut.json", "{\"objects\": [");
  EXPECT_THROW(runtime->LoadSceneNow("Cut"), SceneFileError);
  // Beyond a double's range: refused like any other mistake (found by fuzzing), not thrown past the loader.
  WriteAsset("scenes/Huge.json", "{\"objects\": [{\"name\": \"Box\", \"position\": [1e400, 0, 0]}]}");
  EXPECT_THROW(runtime->LoadSceneNow("Huge"), SceneFileError);
  // Templates are loaded by a different call, which must turn the same mistake into the same
  // exception type.
  WriteAsset("templates/Huge.json", "{\"object\": {\"name\": \"Box\", \"scale\": [1, 1e400, 1]}}");
  EXPECT_THROW(runtime->Instantiate("Huge"), SceneFileError);
}

TEST_F(SceneFileTest, TemplatesBecomeLiveObjectsWithReferencesIntoTheirOwnCopy) {
  // Paths inside a template start at its own root, here "Card", wherever the instance is placed
  // later.
  WriteAsset("templates/Card.json", R"({"object": {
    "name": "Card", "position": [1, 2, 0],
    "components": [{"type": "FieldProbe", "fields": {"other": "Card/Face", "target": "Card/Face"}}],
    "children": [{"name": "Face", "components": [{"type": "FieldTarget", "fields": {"id": 7}}]}]
  }})");
  GameObject& first = runtime->Instantiate("Card");
  GameObject& holder = runtime->CreateObject("Holder");
  // With this parent the face lies at "Holder/Card/Face" in the scene, while "Card/Face" there
  // belongs to the first instance. Looking up the template's paths in the scene would tie the
  // second card to the first one's face.
  GameObject& second = runtime->Instantiate("Card", &holder);

  EXPECT_EQ(second.Path(), "Holder/Card");
  EXPECT_EQ(second.Parent(), &holder);
  EXPECT_EQ(runtime->Find("Holder/Card/Face"), &second.Child(0));
  for (GameObject* card : {&first, &second}) {
    auto* probe = card->GetComponent<FieldProbe>();
    GameObject& face = card->Child(0);
    EXPECT_EQ(probe->other.Get(), &face);
    EXPECT_EQ(probe->target.Get(), face.GetComponent<FieldTarget>());
    EXPECT_EQ(probe->target->id, 7);
  }
  // Holder was left at its default position, so the card's local position is also its world
  // position.
  EXPECT_EQ(second.WorldPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
}

// Every instance is a copy of the template built once: it must be what reading the file
// again would make, its references into its own tree, sharing nothing with the other copies.
TEST_F(SceneFileTest, EachCopyOfATemplateHoldsWhatItsFileSaysAndSharesNothing) {
  // Has the same values as cEveryKind, but the paths start at the template root and "maybe" refers
  // to the root itself.
  const char* const fields = R"({
    "flag": true, "count": -7, "ratio": 0.1, "title": "ゲーム Start",
    "mood": "Giddy", "rank": 1, "offset": [0.1, -2, 3.5], "list": [3, 1, 2], "pair": [0.25, 0.75],
    "slot": {"count": 4, "label": "top", "holder": "Kinds/Holder/Item"},
    "slots": [{"count": 1, "label": "a", "holder": null}, {"count": 2, "label": "b", "holder": "Kinds/Holder"}],
    "maybe": {"count": 9, "label": "", "holder": "Kinds"},
    "other": "Kinds/Holder/Item", "target": "Kinds/Holder/Item", "targets": ["Kinds/Holder/Item", null]
  })";
  // The tests below go by child order: 0 is Probe, 1 is Holder, 2 is Counted. Of Counted's two
  // components, the first is disabled and leaves its serial out, the second sets it to 40.
  WriteAsset("templates/Kinds.json", std::string(R"({"object": {"name": "Kinds", "position": [1, 2, 3], "children": [
    {"name": "Probe", "components": [{"type": "FieldProbe", "fields": )") +
                                         fields + R"(}]},
    {"name": "Holder", "children": [{"name": "Item", "components": [{"type": "FieldTarget", "fields": {"id": 5}}]}]},
    {"name": "Counted", "active": false, "components": [{"type": "SerialProbe", "enabled": false, "fields": {"id": 3}},
      {"type": "SerialProbe", "fields": {"serial": 40}}]}
  ]}})");
  GameObject& first = runtime->Instantiate("Kinds");
  GameObject& second = runtime->Instantiate("Kinds");
  // Serials start at 0, so -1 lets the first copy pass the comparison.
  int serialSeen = -1;
  for (GameObject* copy : {&first, &second}) {
    EXPECT_EQ(copy->transform.localPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    auto* probe = copy->Child(0).GetComponent<FieldProbe>();
    GameObject& holder = copy->Child(1);
    GameObject& item = holder.Child(0);
    // Both roots are called "Kinds", so a reference into the wrong copy would dump as the same
    // path. That is why the pointer checks below are needed as well.
    EXPECT_EQ(Dumped(*probe), nlohmann::json::parse(fields)) << Dumped(*probe).dump();
    EXPECT_EQ(probe->slot.holder.Get(), &item);
    EXPECT_EQ(probe->slots[1].holder.Get(), &holder);
    EXPECT_EQ(probe->maybe->holder.Get(), copy);
    EXPECT_EQ(probe->other.Get(), &item);
    EXPECT_EQ(probe->target.Get(), item.GetComponent<FieldTarget>());
    EXPECT_EQ(probe->targets[0].Get(), item.GetComponent<FieldTarget>());
    EXPECT_EQ(item.GetComponent<FieldTarget>()->id, 5);

    GameObject& counted = copy->Child(2);
    // The active flag of an object and the enabled flag of a component have to be copied along
    // with the fields.
    EXPECT_FALSE(counted.ActiveSelf());
    auto serials = counted.GetComponents<SerialProbe>();
    ASSERT_EQ(serials.size(), 2u);
    EXPECT_FALSE(serials[0]->Enabled());
    EXPECT_TRUE(serials[1]->Enabled());
    EXPECT_EQ(serials[0]->id, 3);
    // Each copy constructs its own component and so draws a new number. Writing all fields of the
    // template's instance into the copy would repeat one serial and fail here for the second copy.
    EXPECT_GT(serials[0]->serial, serialSeen) << "a field the file leaves out keeps the copy's own default";
    serialSeen = serials[0]->serial;
    EXPECT_EQ(serials[1]->serial, 40);
  }
  auto* a = first.Child(0).GetComponent<FieldProbe>();
  auto* b = second.Child(0).GetComponent<FieldProbe>();
  // Changes the first copy in three places where sharing could hide: behind the shared pointer, in
  // an element of a list, and in the length of a list. The second must keep 9, 1 and {3, 1, 2}.
  a->maybe->count = 1;
  a->slots[0].count = 5;
  a->list.push_back(9);
  EXPECT_EQ(b->maybe->count, 9);
  EXPECT_EQ(b->slots[0].count, 1);
  EXPECT_EQ(b->list, (std::vector<int>{3, 1, 2}));
}

TEST_F(SceneFileTest, ATemplateIsReadOncePerRunAndAnewInTheNext) {
  // Replaces the file on disk while a runtime may already have read it.
  auto writeCard = [&](int id) {
    WriteAsset("templates/Card.json",
               R"({"object": {"name": "Card", "components": [{"type": "FieldTarget", "fields": {"id": )" +
                   std::to_string(id) + "}}]}}");
  };
  auto idOf = [](GameObject& card) { return card.GetComponent<FieldTarget>()->id; };
  EXPECT_THROW(runtime->Instantiate("Card"), SceneFileError);  // not there yet: not remembered as missing
  writeCard(7);
  EXPECT_EQ(idOf(runtime->Instantiate("Card")), 7);
  // The changed file must have no effect yet: the runtime builds further instances from what it
  // read the first time.
  writeCard(8);
  EXPECT_EQ(idOf(runtime->Instantiate("Card")), 7) << "the same run keeps the template it read";
  GameObject& third = runtime->Instantiate("Card");
  // All instances share the name "Card", and Find returns one made before the third.
  EXPECT_NE(&third, runtime->Find("Card")) << "each instance is an object of its own";

  // make_unique would run before the assignment frees the old runtime, so without this reset two
  // runtimes would exist at once on the same platform and assets.
  runtime.reset();
  runtime = std::make_unique<Runtime>(platform, assets);
  EXPECT_EQ(idOf(runtime->Instantiate("Card")), 8) << "the next run reads the changed file";
}

TEST_F(SceneFileTest, ABadTemplateIsRefusedAndAddsNothing) {
  WriteAsset("templates/Loose.json", R"({"object": {
    "name": "Loose", "components": [{"type": "FieldProbe", "fields": {"other": "Elsewhere"}}]
  }})");
  // The object exists in the scene, so the refusal below comes from the reference leaving the
  // template's own tree, not from a missing target.
  runtime->CreateObject("Elsewhere");
  try {
    runtime->Instantiate("Loose");
    FAIL() << "the template was accepted";
  } catch (const SceneFileError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("Loose.json"), std::string::npos) << message;
    EXPECT_NE(message.find("\"other\""), std::string::npos) << message;
  }
  EXPECT_THROW(runtime->Instantiate("Missing"), SceneFileError);
  // The error is found only when references are resolved, yet no part of the instance may stay in
  // the scene.
  EXPECT_EQ(runtime->Find("Loose"), nullptr);
}

TEST_F(SceneFileTest, NamedMessagesReachEveryReceiverWithTheirArgument) {
  GameObject& object = runtime->CreateObject("Talker");
  auto& a = object.AddComponent<MessageProbe>();
  // Lists no messages and stands between the two receivers; it has to be passed over, so the
  // counts below are 2, not 3.
  object.AddComponent<FieldTarget>();
  auto& b = object.AddComponent<MessageProbe>();

  // SendMessage returns how many components received the message.
  EXPECT_EQ(object.SendMessage("Ping"), 2);
  EXPECT_EQ(object.SendMessage("Add", 3), 2);
  EXPECT_EQ(object.SendMessage("Add", 2.9f), 2);  // a float reaches an int receiver truncated
  EXPECT_EQ(object.SendMessage("Say", std::string("hi")), 2);
  // A name nobody listens to is not an error; it just reaches 0 receivers.
  EXPECT_EQ(object.SendMessage("Unheard"), 0);
  EXPECT_EQ(a.heard, (std::vector<std::string>{"ping", "add 3", "add 2", "say hi"}));
  EXPECT_EQ(b.heard, a.heard);

  // A missing argument or one of the wrong kind throws instead of being skipped. Numbers convert
  // among themselves, as 2.9f to 2 above, but a string does not become a number, nor a number a
  // string.
  EXPECT_THROW(object.SendMessage("Add"), std::invalid_argument);
  EXPECT_THROW(object.SendMessage("Add", std::string("3")), std::invalid_argument);
  EXPECT_THROW(object.SendMessage("Say", 3), std::invalid_argument);
}

}  // namespace
}  // namespace tov
