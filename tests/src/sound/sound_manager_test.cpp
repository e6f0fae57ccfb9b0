// The sound manager: creation, stored volumes, lookups, the SE channel pool, the BGM
// channel, the per-frame pass (mute, volumes, loop points, completion callbacks) and dumps.
#include "src/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/audio_resources.h"
#include "engine/automation/dump.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/game_object.h"
#include "src/sound/key_not_found_error.h"
#include "src/sound/sound_extentions.h"
#include "tests/src/sound/sound_fixture.h"
#include "tests/support/game_fixture.h"

namespace tov {
namespace {

using testing::Handle;
using testing::Logged;

// Every test here drives one SoundManager and then inspects the AudioSource components on its game
// object, which this helper returns in the order they were added: index 0 is the BGM channel and
// SE channel n is index n + 1. A play or stop call changes a source at once. Volumes, mute, loop
// points, completion callbacks and the end of a handle's validity wait for the per-frame pass.
// That is why many tests make a call, check, run one frame and check again.
std::vector<AudioSource*> SourcesOf(const SoundManager& manager) {
  return manager.GetGameObject().GetComponents<AudioSource>();
}

// Skips the first source, the BGM channel, so music never adds to the count. The manager must
// already have its sources, since begin() + 1 is not valid on an empty list.
int PlayingChannels(const SoundManager& manager) {
  auto sources = SourcesOf(manager);
  return static_cast<int>(
      std::count_if(sources.begin() + 1, sources.end(), [](AudioSource* s) { return s->IsPlaying(); }));
}

// ---- creation and stored volumes ----

class SoundManagerCreationTest : public testing::SoundFixture {};

TEST_F(SoundManagerCreationTest, AddsSeventeenChannelsLoadsClipsInFileOrderAndIsFoundBySearch) {
  WriteClips();
  SoundManager& manager = CreateManager();

  auto sources = SourcesOf(manager);
  ASSERT_EQ(sources.size(), 17u);
  EXPECT_EQ(sources[0], &manager.GetBgmAudioSource());
  EXPECT_TRUE(sources[0]->loop);
  EXPECT_EQ(sources[0]->Clip(), nullptr);
  // A channel that has never played counts as finished, which is what makes it free for the first
  // PlaySe.
  for (AudioSource* s : sources) EXPECT_TRUE(SoundExtentions::IsFinished(*s));

  // Indices follow the sorted file names within each folder, and SE and BGM are numbered
  // separately, so both lists start at 0.
  EXPECT_EQ(manager.GetSeIndex("se_blip"), 0);
  EXPECT_EQ(manager.GetSeIndex("se_long"), 1);
  EXPECT_EQ(manager.GetSeIndex("se_mid"), 2);
  EXPECT_EQ(manager.GetBgmIndex("bgm_theme"), 0);
  EXPECT_EQ(manager.GetBgmIndex("bgm_wait"), 1);
  EXPECT_THROW(manager.GetSeIndex("bgm_theme"), KeyNotFoundError);  // the folders stay apart

  // The creation hook does not register the instance nor remove a second manager.
  EXPECT_EQ(SoundManager::Instance(), &manager);
  // The frame run after adding the second manager gives a delayed destruction time to show. Both
  // objects must survive it, and Instance() must still give the first manager.
  GameObject& other = runtime->CreateObject("Other");
  other.AddComponent<SoundManager>();
  RunFrames(1);
  EXPECT_FALSE(other.IsDestroying());
  EXPECT_EQ(runtime->Find("Other"), &other);
  EXPECT_EQ(SoundManager::Instance(), &manager);
}

TEST_F(SoundManagerCreationTest, ClipsDecodeOneAFrameAfterTheFirstAndOnePlayedSoonerAsItStarts) {
  WriteClips();
  SoundManager& manager = CreateManager();
  const char* names[] = {"se_blip", "se_long", "se_mid", "bgm_theme", "bgm_wait"};
  // Lists the ready clips in the order of `names`, not in the order they were decoded, so each
  // expected list below is a set written in that fixed order.
  auto prepared = [&] {
    std::vector<std::string> ready;
    for (const char* name : names)
      if (FindClip(runtime->GetAssets(), name)->IsPrepared()) ready.emplace_back(name);
    return ready;
  };
  // Opened with their lengths known, nothing decoded; the music is streamed as it plays.
  EXPECT_EQ(prepared(), (std::vector<std::string>{"bgm_theme", "bgm_wait"}));
  EXPECT_TRUE(FindClip(runtime->GetAssets(), "bgm_theme")->IsStreamed());
  EXPECT_FLOAT_EQ(FindClip(runtime->GetAssets(), "se_long")->Length(), cLongSeconds);

  // Playing se_mid takes it out of turn. After frame 1 it is the only SE ready, frame 2 adds
  // se_blip and frame 3 adds se_long, which makes all five. The first frame decodes none of the
  // waiting clips.
  Handle* mid = manager.PlaySe("se_mid");
  ASSERT_NE(mid, nullptr);
  EXPECT_TRUE(manager.GetSeAudioSource(mid).IsPlaying());
  RunFrames(1);
  EXPECT_EQ(prepared(), (std::vector<std::string>{"se_mid", "bgm_theme", "bgm_wait"}));
  RunFrames(1);
  EXPECT_EQ(prepared(), (std::vector<std::string>{"se_blip", "se_mid", "bgm_theme", "bgm_wait"}));
  RunFrames(1);
  EXPECT_EQ(prepared().size(), std::size(names));
}

// Even index 0 is out of range for an empty list and gives null, while an unknown name throws.
// Callers must handle the two failures differently. The volumes are still read and logged when
// there are no clips.
TEST_F(SoundManagerCreationTest, WithoutClipsEveryIndexIsOutOfRangeAndEveryNameUnknown) {
  SoundManager& manager = CreateManager();
  EXPECT_EQ(SourcesOf(manager).size(), 17u);
  EXPECT_EQ(manager.PlaySe(0), nullptr);
  EXPECT_EQ(manager.PlayBgm(0), nullptr);
  EXPECT_THROW(manager.PlaySe("se_blip"), KeyNotFoundError);
  EXPECT_THROW(manager.PlayBgm("bgm_theme"), KeyNotFoundError);
  EXPECT_TRUE(Logged("se volume : 1"));
}

// One row of the table below. An empty optional means that the key is never written, so the row
// shows the default: not muted, or volume 1.
struct StoredVolumes {
  const char* name;
  std::optional<int> mute;
  std::optional<float> se;
  std::optional<float> bgm;
  bool expectedMute;
  float expectedSe;
  float expectedBgm;
  const char* seLine;
  const char* bgmLine;
};
// Lets a failed case print its name instead of the raw bytes of the struct.
void PrintTo(const StoredVolumes& c, std::ostream* os) { *os << c.name; }

class SoundManagerReadTest : public testing::SoundFixture, public ::testing::WithParamInterface<StoredVolumes> {};

TEST_P(SoundManagerReadTest, CreationReadsTheStoredVolumesAndLogsThem) {
  const StoredVolumes& c = GetParam();
  // The preferences must be filled before CreateManager, because creation is when they are read. A
  // key written later would need an explicit Read().
  if (c.mute) runtime->GetPrefs().SetInt(SoundManager::cSaveMuteKey, *c.mute);
  if (c.se) runtime->GetPrefs().SetFloat(SoundManager::cSaveSeVolumeKey, *c.se);
  if (c.bgm) runtime->GetPrefs().SetFloat(SoundManager::cSaveBgmVolumeKey, *c.bgm);
  WriteClips();
  SoundManager& manager = CreateManager();

  EXPECT_EQ(manager.volume.mute, c.expectedMute);
  EXPECT_EQ(manager.volume.se, c.expectedSe);
  EXPECT_EQ(manager.volume.bgm, c.expectedBgm);
  const auto& lines = Log::Lines();
  auto se = std::find(lines.begin(), lines.end(), c.seLine);
  auto bgm = std::find(lines.begin(), lines.end(), c.bgmLine);
  ASSERT_NE(se, lines.end());
  ASSERT_NE(bgm, lines.end());
  // Both iterators point into the same list of lines, so comparing them checks that the SE volume
  // is logged before the BGM volume.
  EXPECT_LT(se, bgm);

  // Creation only fills `volume`. The mute flag reaches the audio sources in the first per-frame
  // pass, hence the frame before the check.
  RunFrames(1);
  for (AudioSource* s : SourcesOf(manager)) EXPECT_EQ(s->mute, c.expectedMute);
}

// Only a stored 1 means muted, so 2 reads as not muted, like 0. The stored SE volume of 0 must
// stay 0 and not be taken for a missing key, which would give 1.
INSTANTIATE_TEST_SUITE_P(
    Prefs, SoundManagerReadTest,
    ::testing::Values(
        StoredVolumes{"Absent", {}, {}, {}, false, 1.0f, 1.0f, "se volume : 1", "bgm volume : 1"},
        StoredVolumes{"Stored", 1, 0.5f, 0.25f, true, 0.5f, 0.25f, "se volume : 0.5", "bgm volume : 0.25"},
        StoredVolumes{"MuteTwoIsNotMuted", 2, 0.0f, 1.0f, false, 0.0f, 1.0f, "se volume : 0", "bgm volume : 1"},
        StoredVolumes{"MuteZero", 0, {}, 0.75f, false, 1.0f, 0.75f, "se volume : 1", "bgm volume : 0.75"},
        StoredVolumes{"MuteOnly", 1, {}, {}, true, 1.0f, 1.0f, "se volume : 1", "bgm volume : 1"}),
    [](const ::testing::TestParamInfo<StoredVolumes>& tested) { return std::string(tested.param.name); });

TEST_F(SoundManagerCreationTest, SaveWritesTheThreeKeysAndReadTakesThemBack) {
  SoundManager& manager = CreateManager();
  // The fields are in the order BGM, SE, mute, so this is BGM 0.25 and SE 0.75. The two values
  // differ so that a swap of the keys would show.
  manager.Volume(SoundVolume{0.25f, 0.75f, true});
  manager.Save();
  // The fallback -1 is a value Save never writes here, so a key that was not saved fails the check
  // instead of matching by chance.
  EXPECT_EQ(runtime->GetPrefs().GetInt(SoundManager::cSaveMuteKey, -1), 1);
  EXPECT_EQ(runtime->GetPrefs().GetFloat(SoundManager::cSaveSeVolumeKey, -1.0f), 0.75f);
  EXPECT_EQ(runtime->GetPrefs().GetFloat(SoundManager::cSaveBgmVolumeKey, -1.0f), 0.25f);

  // Resetting the values in memory first means that those checked after Read() have to come from
  // the preferences.
  manager.volume.Reset();
  manager.Read();
  EXPECT_TRUE(manager.Volume().mute);
  EXPECT_EQ(manager.Volume().se, 0.75f);
  EXPECT_EQ(manager.Volume().bgm, 0.25f);

  manager.volume.mute = false;
  manager.Save();
  EXPECT_EQ(runtime->GetPrefs().GetInt(SoundManager::cSaveMuteKey, -1), 0);
}

// ---- lookups and errors ----

class SoundManagerErrorTest : public testing::SoundManagerTest {};

// Two kinds of misuse give two exceptions: a name or handle the manager does not hold throws
// KeyNotFoundError, a null handle std::invalid_argument. The static_assert keeps handlers for
// std::out_of_range catching the first kind.
TEST_F(SoundManagerErrorTest, UnknownNamesAndForeignHandlesAreLookupErrorsAndChangeNothing) {
  static_assert(std::is_base_of_v<std::out_of_range, KeyNotFoundError>);
  // A real handle of this manager, but not one of the SE pool. It shows that the SE methods look
  // the handle up among their own channels and do not accept just any non-null pointer.
  Handle* bgmHandle = &manager->GetBgmHandle();
  const std::vector<std::pair<const char*, std::function<void()>>> lookups = {
      {"PlaySe(name)", [&] { manager->PlaySe("missing"); }},
      {"PlaySe(BGM name)", [&] { manager->PlaySe("bgm_theme"); }},
      {"PlayBgm(name)", [&] { manager->PlayBgm("se_blip"); }},
      {"GetSeIndex", [&] { manager->GetSeIndex("missing"); }},
      {"GetBgmIndex", [&] { manager->GetBgmIndex(""); }},
      {"SetEnableSeLoop", [&] { manager->SetEnableSeLoop(bgmHandle, true); }},
      {"StopSe(handle)", [&] { manager->StopSe(bgmHandle); }},
      {"GetSeAudioSource", [&] { manager->GetSeAudioSource(bgmHandle); }},
  };
  for (const auto& [what, call] : lookups) EXPECT_THROW(call(), KeyNotFoundError) << what;

  EXPECT_THROW(manager->SetEnableSeLoop(nullptr, true), std::invalid_argument);
  EXPECT_THROW(manager->StopSe(nullptr), std::invalid_argument);
  EXPECT_THROW(manager->GetSeAudioSource(nullptr), std::invalid_argument);

  // Each failed call must throw before it touches a channel, so no clip is assigned and nothing
  // plays.
  for (AudioSource* s : SourcesOf(*manager)) {
    EXPECT_EQ(s->Clip(), nullptr);
    EXPECT_FALSE(s->IsPlaying());
  }
}

TEST_F(SoundManagerErrorTest, AnIndexOutOfRangeReturnsNoneAndPlaysNothing) {
  // The fixture has three SE and two BGM clips, so 3 and 2 are the first indices past the end. The
  // valid ranges are 0 to 2 and 0 to 1.
  for (int index : {-1, 3, 1000}) EXPECT_EQ(manager->PlaySe(index), nullptr) << index;
  for (int index : {-1, 2}) EXPECT_EQ(manager->PlayBgm(index), nullptr) << index;
  EXPECT_EQ(PlayingChannels(*manager), 0);
  EXPECT_FALSE(manager->IsBgmPlaying());
  // The BGM handle's index is -1 until a BGM has started, and a rejected call leaves it so.
  EXPECT_EQ(manager->GetBgmHandle().index, -1);
}

// ---- the SE channel pool ----

class SoundManagerSeTest : public testing::SoundManagerTest {};

TEST_F(SoundManagerSeTest, TheSameSeTwiceInOneFramePlaysOnceAndTheNextFrameStartsASecondCopy) {
  RunFrames(1);
  Handle* first = manager->PlaySe("se_long");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager->PlaySe("se_long"), first);
  // Index 1 is se_long, so a request by index is matched with the earlier one by name. Only the
  // clip and the frame count, not how the clip was asked for.
  EXPECT_EQ(manager->PlaySe(1), first);
  EXPECT_EQ(PlayingChannels(*manager), 1);
  Handle* other = manager->PlaySe("se_mid");
  EXPECT_NE(other, first);
  EXPECT_EQ(PlayingChannels(*manager), 2);

  // The frame number moves on, so the same clip no longer counts as a duplicate. It takes a third
  // channel beside the two still playing.
  RunFrames(1);
  Handle* second = manager->PlaySe("se_long");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_NE(second, other);
  EXPECT_EQ(PlayingChannels(*manager), 3);
  EXPECT_GT(Channel(first).Time(), 0.0f);  // the first copy was not restarted
}

TEST_F(SoundManagerSeTest, AStartResetsTheHandleAndTurnsTheChannelLoopOff) {
  RunFrames(2);
  Handle* h = manager->PlaySe("se_long");
  ASSERT_NE(h, nullptr);
  // The handle stores the frame of its start, the value that separates a repeat within one frame
  // from a new request.
  EXPECT_EQ(h->frame, Time().FrameCount());
  EXPECT_EQ(h->index, 1);
  EXPECT_TRUE(h->IsValid());
  EXPECT_EQ(Channel(h).Clip()->Name(), "se_long");
  EXPECT_TRUE(Channel(h).IsPlaying());
  EXPECT_FALSE(Channel(h).loop);

  // These values and the loop flag are changed only so that the next start on this channel has
  // something to put back: volume and fadeDuration to 1, loop to off.
  h->volume = 0.3f;
  h->fadeDuration = 4.0f;
  manager->SetEnableSeLoop(h, true);
  EXPECT_TRUE(Channel(h).loop);
  manager->StopSe(h);
  // StopSe also takes the clip off the source. It does so at once, without waiting for a frame.
  EXPECT_EQ(Channel(h).Clip(), nullptr);
  RunFrames(1);

  EXPECT_EQ(manager->PlaySe("se_mid"), h);  // channel 0 is the first free one again
  EXPECT_EQ(h->volume, 1.0f);
  EXPECT_EQ(h->fadeDuration, 1.0f);
  EXPECT_EQ(h->frame, Time().FrameCount());
  EXPECT_EQ(h->index, 2);
  EXPECT_FALSE(Channel(h).loop);
  EXPECT_EQ(Channel(h).Clip()->Name(), "se_mid");
}

// The pool never steals a channel: when all 16 are busy, PlaySe gives null and the playing sounds
// go on. A free channel is reused with the handle it had before, so an old pointer kept by a
// caller then refers to the new sound.
TEST_F(SoundManagerSeTest, SixteenBusyChannelsReturnNoneAndTheFirstFinishedOneIsReusedWithItsHandle) {
  auto sources = SourcesOf(*manager);
  std::vector<Handle*> handles;
  for (int i = 0; i < SoundManager::cNumChannel; ++i) {
    // Each start needs a frame of its own. Two se_long requests in one frame would return the same
    // handle and fill only one channel.
    RunFrames(1);
    // Channel 2 gets the shorter clip so that it alone ends early, while the other 15 are still
    // playing.
    Handle* h = manager->PlaySe(i == 2 ? "se_mid" : "se_long");
    ASSERT_NE(h, nullptr) << i;
    EXPECT_EQ(&Channel(h), sources[static_cast<std::size_t>(i) + 1]) << "channels in order";
    handles.push_back(h);
  }
  RunFrames(1);
  EXPECT_EQ(manager->PlaySe("se_blip"), nullptr);
  EXPECT_EQ(PlayingChannels(*manager), 16);
  for (Handle* h : handles) EXPECT_NE(Channel(h).Clip()->Name(), "se_blip") << "a playing sound was cut off";

  // Channel 2's shorter clip ends by itself.
  ASSERT_LE(RunUntil([&] { return !handles[2]->IsValid(); }), 60);
  EXPECT_EQ(manager->PlaySe("se_blip"), handles[2]);
  // Moves past the frame in which se_blip started on channel 2. Without it, the se_blip request
  // below would count as a repeat and return handles[2] instead of taking channel 7.
  RunFrames(1);

  // Stopped channels are free at once, before a per-frame pass has seen them: lowest first.
  manager->StopSe(handles[7]);
  manager->StopSe(handles[3]);
  EXPECT_EQ(manager->PlaySe("se_mid"), handles[3]);
  EXPECT_EQ(manager->PlaySe("se_blip"), handles[7]);
  // Channels 3 and 7 are taken again, so the pool is full once more and the request gives null.
  EXPECT_EQ(manager->PlaySe("se_long"), nullptr);
}

TEST_F(SoundManagerSeTest, StopSeWithoutAHandleStopsEverySeAndLeavesTheBgm) {
  manager->PlayBgm("bgm_theme");
  manager->PlaySe("se_long");
  manager->PlaySe("se_mid");
  RunFrames(1);
  manager->StopSe();
  auto sources = SourcesOf(*manager);
  // Starts at 1 to leave out the BGM channel, which must go on playing.
  for (std::size_t i = 1; i < sources.size(); ++i) {
    EXPECT_FALSE(sources[i]->IsPlaying());
    EXPECT_EQ(sources[i]->Clip(), nullptr);
  }
  EXPECT_TRUE(manager->IsBgmPlaying());
}

// ---- SE completion callbacks ----

TEST_F(SoundManagerSeTest, StopSeMakesTheNextPassInvokeTheCallbackOnceThenTheHandleIsInvalid) {
  Handle* h = manager->PlaySe("se_long");
  int calls = 0;
  h->OnComplete([&] { ++calls; });
  // The callback must stay silent while the sound plays, however many passes go by.
  RunFrames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(h->IsValid());

  manager->StopSe(h);
  EXPECT_TRUE(h->IsValid());  // until the pass sees it
  RunFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h->IsValid());
  // The pass that reports the end also makes the handle invalid. Later passes leave an invalid SE
  // handle alone, so the callback does not run again.
  RunFrames(5);
  EXPECT_EQ(calls, 1);
}

// A start resets the handle's volume, fade and index but keeps its callback. Whoever reuses a
// channel therefore inherits the callback of the sound before, unless it sets its own.
TEST_F(SoundManagerSeTest, TheCompletionCallbackStaysWithTheChannelAndFiresAgainWhenItIsReused) {
  Handle* h = manager->PlaySe("se_blip");
  int calls = 0;
  h->OnComplete([&] { ++calls; });
  // Waits for the clip to end by itself. The limit of 60 frames makes the test fail if the end is
  // never noticed.
  ASSERT_LE(RunUntil([&] { return !h->IsValid(); }), 60);
  EXPECT_EQ(calls, 1);
  RunFrames(3);
  EXPECT_EQ(calls, 1);

  ASSERT_EQ(manager->PlaySe("se_blip"), h);
  ASSERT_LE(RunUntil([&] { return !h->IsValid(); }), 60);
  EXPECT_EQ(calls, 2);
}

TEST_F(SoundManagerSeTest, ARestartBeforeThePassSawTheEndSkipsThatSoundsCallback) {
  Handle* h = manager->PlaySe("se_long");
  int calls = 0;
  h->OnComplete([&] { ++calls; });
  RunFrames(1);
  // Stop and restart fall in the same frame, so the next pass finds the channel playing and cannot
  // tell that a sound ended. The callback then belongs to se_mid, which is still running, so the
  // count stays at 0.
  manager->StopSe(h);
  ASSERT_EQ(manager->PlaySe("se_mid"), h);
  RunFrames(1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(h->IsValid());
}

TEST_F(SoundManagerSeTest, ALoopingSeNeverFinishes) {
  Handle* h = manager->PlaySe("se_blip");
  // Looping has to be set after PlaySe, because each start turns it off.
  manager->SetEnableSeLoop(h, true);
  int calls = 0;
  h->OnComplete([&] { ++calls; });
  RunFrames(30);  // five times the clip's length
  EXPECT_TRUE(Channel(h).IsPlaying());
  EXPECT_TRUE(h->IsValid());
  EXPECT_EQ(calls, 0);
}

TEST_F(SoundManagerSeTest, AChannelIsFinishedExactlyWhenItIsNotPlayingAndAtPosition0) {
  // Index 1 is the first SE channel, so the PlaySe below is expected to land on it.
  AudioSource& source = *SourcesOf(*manager)[1];
  EXPECT_TRUE(SoundExtentions::IsFinished(source)) << "never played";
  Handle* h = manager->PlaySe("se_blip");
  ASSERT_EQ(&Channel(h), &source);
  EXPECT_FALSE(SoundExtentions::IsFinished(source)) << "playing at 0";
  ASSERT_LE(RunUntil([&] { return !source.IsPlaying(); }), 60);
  EXPECT_TRUE(SoundExtentions::IsFinished(source)) << "ran to its end";
  // Moving the position of a silent source gives the state between playing and finished: not
  // playing, but at 0.05 instead of 0. PlaySe passes over such a channel, so it stays out of use
  // until its position is 0 again.
  source.SetTime(0.05f);
  EXPECT_FALSE(SoundExtentions::IsFinished(source)) << "halted midway";
  Handle* other = manager->PlaySe("se_mid");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(&Channel(other), &source) << "a halted channel is not free";
  // Stop() puts the position back to 0, which makes the channel finished and so free again.
  source.Play();
  source.Stop();
  EXPECT_TRUE(SoundExtentions::IsFinished(source)) << "stopped";
}

// ---- volumes and mute ----

TEST_F(SoundManagerSeTest, SeVolumeAppliesFromTheNextFrameAndOnlyToValidChannels) {
  Handle* playing = manager->PlaySe("se_long");
  Handle* finished = manager->PlaySe("se_blip");
  // Waits until the short sound has ended and its handle is invalid, so that one channel of each
  // kind is there for the next pass.
  ASSERT_LE(RunUntil([&] { return !finished->IsValid(); }), 60);
  ASSERT_EQ(Channel(playing).volume, 1.0f);

  playing->volume = 0.8f;
  finished->volume = 0.2f;
  manager->volume.se = 0.5f;
  EXPECT_EQ(Channel(playing).volume, 1.0f) << "volumes are applied by the pass, not at once";
  RunFrames(1);
  // The pass multiplies the handle's own volume by the manager's SE volume: 0.8 x 0.5 = 0.4.
  EXPECT_EQ(Channel(playing).volume, 0.8f * 0.5f);
  EXPECT_EQ(Channel(finished).volume, 1.0f) << "a finished channel keeps its last volume";

  Handle* fresh = manager->PlaySe("se_mid");
  ASSERT_EQ(fresh, finished);  // the first free channel
  EXPECT_EQ(Channel(fresh).volume, 1.0f) << "nor is a volume applied at play time";
  // The start reset the handle's volume to 1, so the 0.2 set on it earlier is lost and the pass
  // gives 1 x 0.5 = 0.5.
  RunFrames(1);
  EXPECT_EQ(Channel(fresh).volume, 0.5f);
}

TEST_F(SoundManagerSeTest, MuteReachesAllSeventeenChannelsAndTheBgmVolumeIsTheProduct) {
  Handle* bgm = manager->PlayBgm("bgm_theme");
  bgm->volume = 0.5f;
  manager->volume.bgm = 0.6f;
  manager->volume.mute = true;
  RunFrames(1);
  // Mute is written to every source, idle ones too, whereas an SE volume is written only where the
  // handle is valid.
  for (AudioSource* s : SourcesOf(*manager)) EXPECT_TRUE(s->mute);
  // The product is still worked out while muted: 0.6 x 0.5 = 0.3. Mute is a separate flag and does
  // not set the volume to 0.
  EXPECT_EQ(Bgm().volume, 0.6f * 0.5f);

  manager->volume.mute = false;
  bgm->volume = 1.0f;
  RunFrames(1);
  for (AudioSource* s : SourcesOf(*manager)) EXPECT_FALSE(s->mute);
  EXPECT_EQ(Bgm().volume, 0.6f);
}

// ---- the BGM channel ----

class SoundManagerBgmTest : public testing::SoundManagerTest {};

TEST_F(SoundManagerBgmTest, TheMusicAlreadyPlayingIsNotRestartedUntilStopBgm) {
  RunFrames(1);
  Handle* h = manager->PlayBgm("bgm_theme");
  ASSERT_EQ(h, &manager->GetBgmHandle());
  EXPECT_EQ(h->index, 0);
  EXPECT_TRUE(h->IsValid());
  EXPECT_TRUE(manager->IsBgmPlaying());
  EXPECT_TRUE(Bgm().loop);
  const std::int64_t started = h->frame;
  EXPECT_EQ(started, Time().FrameCount());

  // Lets the music move well away from 0, so that a restart would show as a jump in its position.
  RunFrames(30);
  h->volume = 0.3f;
  h->SetBgmLoop(10.0f, 20.0f);
  float position = Bgm().Time();
  ASSERT_GT(position, 0.4f);
  // Asking for the clip that already plays returns the same handle and changes nothing: position,
  // volume, loop points and start frame all stay.
  EXPECT_EQ(manager->PlayBgm("bgm_theme"), h);
  EXPECT_EQ(Bgm().Time(), position);
  EXPECT_EQ(h->volume, 0.3f);
  EXPECT_TRUE(h->bgmDefine.has_value());
  EXPECT_EQ(h->frame, started);

  // Stopping clears the clip, so the next request for the same music is a real start. It begins at
  // 0 and resets the volume, the loop points and the start frame.
  manager->StopBgm();
  EXPECT_FALSE(manager->IsBgmPlaying());
  EXPECT_EQ(Bgm().Clip(), nullptr);
  EXPECT_EQ(manager->PlayBgm("bgm_theme"), h);
  EXPECT_EQ(Bgm().Time(), 0.0f);
  EXPECT_EQ(h->volume, 1.0f);
  EXPECT_FALSE(h->bgmDefine.has_value());
  EXPECT_EQ(h->frame, Time().FrameCount());
}

TEST_F(SoundManagerBgmTest, LoopPointsLiveFromSetBgmLoopUntilADifferentClipStarts) {
  Handle* h = manager->PlayBgm("bgm_theme");
  // Loop points belong to the clip that is playing. They have to be set after PlayBgm, because
  // starting a different clip clears them.
  h->SetBgmLoop(10.0f, 20.0f);
  EXPECT_EQ(manager->PlayBgm("bgm_wait"), h);  // set before this different clip: lost
  EXPECT_FALSE(h->bgmDefine.has_value());
  EXPECT_EQ(h->index, 1);
  EXPECT_EQ(Bgm().Clip()->Name(), "bgm_wait");

  h->SetBgmLoop(0.25f, 0.5f);
  h->SetBgmLoop(0.5f, 1.0f);  // the second call updates the same record
  EXPECT_EQ(h->bgmDefine->loopTime, 0.5f);
  float highest = 0.0f;
  // The 180 frames cover several rounds between 0.5 and 1.0. The repeated PlayBgm at frame 60
  // falls in the middle, so if it dropped the loop points, the position would run past 1.0
  // afterwards.
  for (int i = 0; i < 180; ++i) {
    RunFrames(1);
    highest = std::max(highest, Bgm().Time());
    if (i == 60) manager->PlayBgm("bgm_wait");  // the same clip keeps them
  }
  // The pass acts only after the position has reached the end time, so it may be seen up to one
  // frame past 1.0. The rest is float tolerance.
  EXPECT_LE(highest, 1.0f + cFrame + 1e-4f);
  EXPECT_GE(Bgm().Time(), 0.5f);

  manager->PlayBgm("bgm_theme");
  EXPECT_FALSE(h->bgmDefine.has_value());
}

TEST_F(SoundManagerBgmTest, WithLoopPoints10And20TheMusicPlaysTo20AndGoesOnFrom10) {
  Handle* h = manager->PlayBgm("bgm_theme");
  h->SetBgmLoop(10.0f, 20.0f);
  float previous = 0.0f;
  int jumps = 0;
  // The first jump comes after 20 seconds of music and the second 10 seconds later, so 40 seconds
  // at 60 frames each leave room to spare. The bound only stops a loop that would never jump.
  for (int i = 0; i < 40 * 60 && jumps < 2; ++i) {
    RunFrames(1);
    float now = Bgm().Time();
    ASSERT_LE(now, 20.0f + cFrame + 1e-3f) << "frame " << i;
    if (now < previous) {
      ++jumps;
      // The pass saw the position at or past 20 and moved it to 10; one frame played since.
      EXPECT_GE(previous, 20.0f - 1e-3f);
      EXPECT_NEAR(now, 10.0f + cFrame, 1e-3f);
    } else if (previous > 0.0f) {
      // Between jumps each frame must move the music on by exactly one frame, so a skip or a stall
      // elsewhere would fail too.
      EXPECT_NEAR(now - previous, cFrame, 1e-3f) << "frame " << i;
    }
    previous = now;
  }
  EXPECT_EQ(jumps, 2);
  EXPECT_TRUE(manager->IsBgmPlaying());
}

TEST_F(SoundManagerBgmTest, AnEndTimeOf0PutsThePositionBackOnEveryFrame) {
  Handle* h = manager->PlayBgm("bgm_theme");
  // Any position is at or past an end time of 0, so the pass moves the music to 3 every frame and
  // it never gets further than 3 plus one frame.
  h->SetBgmLoop(3.0f, 0.0f);
  RunFrames(1);
  for (int i = 0; i < 10; ++i) {
    RunFrames(1);
    EXPECT_NEAR(Bgm().Time(), 3.0f + cFrame, 1e-3f) << "frame " << i;
  }
}

TEST_F(SoundManagerBgmTest, AfterStopBgmTheCompletionCallbackRunsEveryFrameUntilAnotherBgmPlays) {
  Handle* h = manager->PlayBgm("bgm_theme");
  int calls = 0;
  h->OnComplete([&] { ++calls; });
  RunFrames(3);
  EXPECT_EQ(calls, 0);

  manager->StopBgm();
  // The BGM pass does not look at whether the handle is still valid: a finished channel runs its
  // callback every frame, so five frames give five calls. A callback meant to run once must remove
  // itself, as in the next test.
  RunFrames(5);
  EXPECT_EQ(calls, 5);
  EXPECT_FALSE(h->IsValid());

  // The callback is still set, but the channel is playing again and so not finished. The count
  // stays at 5.
  manager->PlayBgm("bgm_wait");
  RunFrames(3);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(h->IsValid());
}

TEST_F(SoundManagerBgmTest, ACompletionCallbackMayReplaceItself) {
  Handle& h = manager->GetBgmHandle();
  int calls = 0;
  // The callback replaces the stored function while it is itself running, so the call must survive
  // the change. The first of the three passes counts 1 and clears it, and the other two find
  // nothing to call.
  h.OnComplete([&] {
    ++calls;
    h.OnComplete(nullptr);
  });
  RunFrames(3);  // the channel never played, so it is finished from the start
  EXPECT_EQ(calls, 1);
  h.callCompleteCallback();  // none set: nothing
  EXPECT_EQ(calls, 1);
}

// ---- debug log and dumps ----

class SoundManagerLogTest : public testing::SoundManagerTest {};

// Logging needs both the flag and a build without NDEBUG. The expected result therefore follows
// the build type, and the test holds in either.
TEST_F(SoundManagerLogTest, PlaySeIsLoggedOnlyWithIsDebugLogInADevelopmentBuild) {
#ifdef NDEBUG
  constexpr bool cDevelopment = false;
#else
  constexpr bool cDevelopment = true;
#endif
  manager->PlaySe("se_blip");
  manager->DebugLog("quiet");
  EXPECT_FALSE(Logged("PlaySe : "));
  EXPECT_FALSE(Logged("quiet"));

  manager->isDebugLog = true;
  manager->PlaySe("se_mid");
  manager->DebugLog("loud");
  EXPECT_EQ(Logged("PlaySe : se_mid"), cDevelopment);
  EXPECT_EQ(Logged("loud"), cDevelopment);
  // Takes the line count first, so that any line logged by PlayBgm would be noticed, whatever its
  // text.
  std::size_t lines = Log::Lines().size();
  manager->PlayBgm("bgm_theme");
  EXPECT_EQ(Log::Lines().size(), lines) << "PlayBgm logs nothing";
}

TEST_F(SoundManagerLogTest, TheDumpShowsTheClipListsAsNamesAndLengths) {
  manager->PlayBgm("bgm_wait");
  RunFrames(1);
  nlohmann::json dump = DumpRuntime(*runtime);
  const nlohmann::json* fields = nullptr;
  int sourceCount = 0;
  // Finds the manager's fields by object path and component type, and counts the audio sources on
  // the same object along the way.
  for (const auto& object : dump["objects"]) {
    if (object["path"] != "Instance") continue;
    for (const auto& c : object["components"]) {
      if (c["type"] == "SoundManager") fields = &c["fields"];
      if (c["type"] == "AudioSource") ++sourceCount;
    }
  }
  // Stops the test here if the manager is not in the dump, since `fields` is dereferenced below.
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ(sourceCount, 17);
  const nlohmann::json& se = (*fields)["seClips"];
  ASSERT_EQ(se.size(), 3u);
  EXPECT_EQ(se[0]["name"], "se_blip");
  EXPECT_NEAR(se[0]["length"].get<double>(), cBlipSeconds, 1e-3);
  EXPECT_EQ(se[1]["name"], "se_long");
  const nlohmann::json& bgm = (*fields)["bgmClips"];
  ASSERT_EQ(bgm.size(), 2u);
  EXPECT_EQ(bgm[0]["name"], "bgm_theme");
  EXPECT_NEAR(bgm[0]["length"].get<double>(), cThemeSeconds, 1e-3);
  // Index 1 is bgm_wait, the clip started above, so the dump shows the handle's current state and
  // not its initial -1.
  EXPECT_EQ((*fields)["bgmHandle"]["index"], 1);
  EXPECT_EQ((*fields)["volume"]["se"], 1.0);
}

}  // namespace
}  // namespace tov
