// Single-instance components: who keeps the slot, what happens to a second instance, and
// that Instance never answers a destroyed component.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "src/motion/acceleration_state.h"
#include "src/sound/sound_manager.h"
#include "src/ui/message.h"
#include "tests/support/game_fixture.h"

namespace tov {
namespace {

class SingletonTest : public testing::RuntimeTest {};

TEST_F(SingletonTest, ASecondRegisteredInstanceLosesItsWholeObjectAtTheEndOfTheFrame) {
  WriteAsset("scenes/Twice.json", R"({"objects": [
    {"name": "First", "components": [{"type": "AccelerationState"}]},
    {"name": "Second", "components": [{"type": "Text", "fields": {"text": "x"}}, {"type": "AccelerationState"}],
     "children": [{"name": "Child"}]}
  ]})");
  runtime->LoadSceneNow("Twice");
  AccelerationState* first = runtime->Find("First")->GetComponent<AccelerationState>();
  Ref<GameObject> second = runtime->Find("Second");
  Ref<GameObject> child = runtime->Find("Second/Child");
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->IsDestroying());
  EXPECT_EQ(AccelerationState::Instance(), first);

  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_FALSE(child);
  EXPECT_EQ(AccelerationState::Instance(), first);
  EXPECT_NE(runtime->Find("First"), nullptr);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SingletonTest, AfterASceneReloadInstanceIsTheNewSceneComponent) {
  WriteAsset("scenes/Screen.json", R"({"objects": [
    {"name": "Line", "components": [{"type": "Text"}, {"type": "Message", "fields": {"textField": "Line"}}]}
  ]})");
  runtime->LoadSceneNow("Screen");
  Ref<Message> old = Message::Instance();
  ASSERT_TRUE(old);

  runtime->LoadScene("Screen");
  RunFrames(1);
  EXPECT_FALSE(old);
  GameObject* line = runtime->Find("Line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Message::Instance(), line->GetComponent<Message>());

  // The new line took the freed slot: it is not treated as a second instance.
  RunFrames(1);
  EXPECT_EQ(runtime->Find("Line"), line);
  EXPECT_EQ(Message::Instance(), line->GetComponent<Message>());
}

TEST_F(SingletonTest, AnUnregisteredTypeIsFoundBySearchAndADestroyedOneIsNeverAnswered) {
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  // A miss is not remembered: the next call searches again.
  GameObject& a = runtime->CreateObject("A");
  SoundManager& first = a.AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::Instance(), &first);

  // Not registered, so a second one is not destroyed either.
  SoundManager& second = runtime->CreateObject("B").AddComponent<SoundManager>();
  runtime->Destroy(a);
  RunFrames(1);
  EXPECT_EQ(SoundManager::Instance(), &second);
}

}  // namespace
}  // namespace tov
