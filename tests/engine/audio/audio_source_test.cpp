// Play state and positions as the silent device keeps them (AudioMixer::Advance is what
// its Update does each frame), and how sources join their run's live list.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_components.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source_list.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_json.h"
#include "engine/scene/game_object.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

// Steps of 1/64 s on a 6400 Hz clip are exactly 100 frames, so ends fall on known steps.
constexpr double cStep = 1.0 / 64.0;
constexpr int cRate = 6400;

// 3200 frames at 6400 Hz, which is 32 steps of cStep.
std::shared_ptr<AudioClip> HalfSecondClip(const char* name = "half") {
  return AudioClip::FromSamples(name, 1, cRate, std::vector<float>(cRate / 2, 0.25f));
}

// Sources without an object, in a list of their own, on the silent device.
class AudioSourceTest : public ::testing::Test {
 protected:
  void Steps(int count, double seconds = cStep) {
    for (int i = 0; i < count; ++i) device->Update(sources, seconds);
  }

  // The fixture outlives the sources local to a test body, so those leave the list while it still
  // exists.
  AudioSourceList sources;
  std::unique_ptr<AudioDevice> device = CreateSilentAudioDevice();
};

TEST_F(AudioSourceTest, PlayAdvancesWithTheClockAndStopRewinds) {
  ASSERT_EQ(device->Name(), "silent");
  AudioSource source;
  sources.Add(source);
  source.SetClip(HalfSecondClip());
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  Steps(8);
  EXPECT_FLOAT_EQ(source.Time(), 0.125f);
  source.Play();  // from the start again, not a resume
  EXPECT_EQ(source.Time(), 0.0f);
  Steps(4);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  Steps(4);
  EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsFinishedAndALoopingOneWraps) {
  AudioSource once;
  AudioSource looped;
  sources.Add(once);
  sources.Add(looped);
  once.SetClip(HalfSecondClip());
  looped.SetClip(HalfSecondClip());
  looped.loop = true;
  once.Play();
  looped.Play();
  // 31 steps reach frame 3100 of 3200, the last step boundary before the end.
  Steps(31);
  EXPECT_TRUE(once.IsPlaying());
  EXPECT_FLOAT_EQ(once.Time(), 31.0f / 64.0f);
  // Frame 3200 equals the length, and reaching it already counts as the end: one source stops and
  // rewinds, the other wraps to exactly 0.
  Steps(1);  // exactly the clip's length
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.Time(), 0.0f);
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_EQ(looped.Time(), 0.0f);
  // 40 steps are 4000 frames; less one loop of 3200 that leaves frame 800, or 8/64 s.
  Steps(40);
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_FLOAT_EQ(looped.Time(), 8.0f / 64.0f);
  // One long frame that spans several loops lands where the loops would.
  Steps(1, 1.25);
  // 1.25 s is 8000 frames, so 800 + 8000 = 8800, and taking off two loops of 3200 leaves frame
  // 2400, or 0.375 s. Subtracting the length just once would leave the position past the end.
  EXPECT_FLOAT_EQ(looped.Time(), 8.0f / 64.0f + 0.25f);
}

TEST_F(AudioSourceTest, SetTimeClampsToTheClip) {
  AudioSource source;
  sources.Add(source);
  source.SetTime(0.25f);
  EXPECT_EQ(source.Time(), 0.0f);  // no clip, no position
  source.SetClip(HalfSecondClip());
  // A time past the end lands on the last frame, 3199 / 6400 s, not on the length itself, which
  // would already be the end. NaN goes to the start, like a negative time.
  const std::pair<float, float> cases[] = {
      {0.25f, 0.25f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {7.0f, (cRate / 2 - 1) / float(cRate)}, {0.0f, 0.0f}};
  for (auto [set, expected] : cases) {
    source.SetTime(set);
    EXPECT_FLOAT_EQ(source.Time(), expected) << set;
    // Moving the position of a stopped source must not start it.
    EXPECT_FALSE(source.IsPlaying());
  }
  source.Play();
  // Setting the time of a playing source keeps it playing, from frame 2400; seven steps bring it
  // to 3100 and the eighth to 3200.
  source.SetTime(0.375f);
  Steps(7);
  EXPECT_TRUE(source.IsPlaying());
  Steps(1);  // 0.375 + 8/64 is the end
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndWithoutOneNothingPlays) {
  AudioSource source;
  sources.Add(source);
  // Play without a clip does nothing: it does not wait for a clip to be set later.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  auto clip = HalfSecondClip();
  source.SetClip(clip);
  source.Play();
  Steps(2);
  source.SetClip(clip);  // the same clip: nothing changes
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 2.0f / 64.0f);
  // A different clip object stops and rewinds the source, and playing the new one takes another
  // Play.
  source.SetClip(HalfSecondClip("other"));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  EXPECT_EQ(source.Clip()->Name(), "other");
  source.Play();
  source.SetClip(nullptr);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Clip(), nullptr);
  // An empty clip never plays (it would end before its first sample).
  source.SetClip(AudioClip::FromSamples("empty", 1, cRate, {}));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
}

// Here sources are components of objects in a runtime, whose frames advance them. The constructor
// runs for each test, so RegisterAudioComponents must bear being called repeatedly in one process.
class AudioSourceSceneTest : public testing::RuntimeTest {
 protected:
  AudioSourceSceneTest() { RegisterAudioComponents(); }
};

TEST_F(AudioSourceSceneTest, FramesAdvanceSourcesAndDisablingStops) {
  GameObject& object = runtime->CreateObject("Speaker");
  auto& source = object.AddComponent<AudioSource>();
  // Two seconds long, so the clip cannot end within the frames run below.
  source.SetClip(AudioClip::FromSamples("long", 1, 48000, std::vector<float>(48000 * 2)));
  RunFrames(1);
  source.Play();
  RunFrames(30);
  // 30 frames at 1/60 s each; the frame run before Play adds nothing.
  EXPECT_NEAR(source.Time(), 0.5f, 1e-5f);
  // Disabling acts as Stop, not as a pause: the position is lost as well.
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceSceneTest, ASourceJoinsItsRunsLiveSourcesWhenItFirstPlaysAndLeavesWhenDestroyed) {
  GameObject& object = runtime->CreateObject("Speaker");
  auto& idle = object.AddComponent<AudioSource>();
  auto& played = object.AddComponent<AudioSource>();
  AudioSourceList& live = runtime->GetAudioSources();
  EXPECT_EQ(live.First(), nullptr) << "made is not yet live";
  played.SetClip(HalfSecondClip());
  played.Play();
  // A second Play restarts the clip but must not link the source again, since a source linked to
  // itself would make a walk of the list endless.
  played.Play();
  EXPECT_EQ(live.First(), &played);
  EXPECT_EQ(played.NextLive(), nullptr) << "joined once";
  EXPECT_FALSE(live.Contains(idle));
  RunFrames(2);
  // One frame is 6400 / 60, about 106.67 clip frames, so the position has to keep its fraction.
  // Rounded down to whole frames, two steps would give 212 / 6400 s and fail here.
  EXPECT_FLOAT_EQ(played.Time(), 2.0f / 60.0f);
  runtime->Destroy(played);
  RunFrames(1);
  EXPECT_EQ(live.First(), nullptr);
  RunFrames(1);  // the device finds nothing freed in the list
}

TEST_F(AudioSourceSceneTest, SceneFilesSetClipAndSettingsAndDumpsShowPlayState) {
  // One second of sound, so the 0.25 s set below lies inside the clip and is not clamped. The
  // scene names the clip by its bare file name, without folder or extension.
  testing::WriteFile(assets / "Audio/BGM/tune.wav", testing::Pcm16Wav(1, 8000, std::vector<float>(8000, 0.5f)));
  WriteAsset("scenes/Music.json", R"({"objects": [{"name": "Player", "components": [
      {"type": "AudioSource", "fields": {"clip": "tune", "volume": 0.5, "mute": true, "loop": true}}]}]})");
  runtime->LoadSceneNow("Music");
  auto* source = runtime->Find("Player")->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->Clip(), nullptr);
  EXPECT_EQ(source->Clip()->Name(), "tune");
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  EXPECT_TRUE(source->mute);
  EXPECT_TRUE(source->loop);
  source->Play();
  source->SetTime(0.25f);
  nlohmann::json fields;
  source->Type().writeFields(*source, fields);
  // 0.25 and 0.5 are exact in binary, so the whole object can be compared for equality. The dump
  // also holds isPlaying and time, which a scene file is refused for setting.
  EXPECT_EQ(fields,
            nlohmann::json::parse(
                R"({"clip": "tune", "isPlaying": true, "time": 0.25, "volume": 0.5, "mute": true, "loop": true})"));
  source->SetClip(nullptr);
  // fields still holds the first dump, so a missing clip has to be written as null; leaving the
  // key out would keep "tune".
  source->Type().writeFields(*source, fields);
  EXPECT_TRUE(fields["clip"].is_null());

  // Play state is the mixer's: a file may not set it. An unknown clip names the field.
  const std::pair<const char*, const char*> refused[] = {
      {R"({"isPlaying": true})", "isPlaying"}, {R"({"time": 1})", "time"}, {R"({"clip": "nothing"})", "clip"}};
  for (auto [fieldsText, field] : refused) {
    // Each case overwrites the same scene file with a single field, so the error can only be about
    // that field. The message must name both the field and the file.
    WriteAsset("scenes/Bad.json",
               std::string(R"({"objects": [{"name": "P", "components": [{"type": "AudioSource", "fields": )") +
                   fieldsText + "}]}]}");
    try {
      runtime->LoadSceneNow("Bad");
      ADD_FAILURE() << fieldsText << " was accepted";
    } catch (const SceneFileError& e) {
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tov
