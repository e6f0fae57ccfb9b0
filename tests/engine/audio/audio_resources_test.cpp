/*
 * Checks how clips are found and loaded from the folders of a temporary asset root. Each test
 * writes small files, mostly through Wav, then calls OpenAllClips for a folder or FindClip for a
 * name, both through an AssetContext built from the root, the render assets and a clip cache.
 * Sharing is judged by comparing clip pointers, and skipped files by the captured log lines.
 */
#include "engine/audio/audio_resources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_error.h"
#include "engine/log/log.h"
#include "engine/render/render_assets.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace tov {
namespace {

class AudioResourcesTest : public ::testing::Test {
 protected:
  // Leftover files would be listed as clips and old log lines would upset the exact count, so both
  // are cleared before each test.
  AudioResourcesTest() {
    Log::SetCapture(true);
    Log::Clear();
    std::filesystem::remove_all(root);
  }
  ~AudioResourcesTest() override { std::filesystem::remove_all(root); }

  // Writes a mono 8 kHz file holding one constant value; tests tell files apart by their frame
  // count.
  std::filesystem::path Wav(const std::string& relative, float value, int frames = 80) {
    return testing::WriteFile(root / relative, testing::Pcm16Wav(1, 8000, std::vector<float>(frames, value)));
  }

  const std::filesystem::path root = tov::testing::TestTempDir("tovenra-audio-resources");
  const std::filesystem::path ogg = std::filesystem::path(__FILE__).parent_path() / "data" / "tone.ogg";
  RenderAssets render;
  AudioClipCache clipCache;
  // Declared last because members are initialised in declaration order and this one is built from
  // the three before it.
  AssetContext assets{root, render, clipCache};
};

std::vector<std::string> Names(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  std::vector<std::string> names;
  for (const auto& clip : clips) names.push_back(clip->Name());
  return names;
}

TEST_F(AudioResourcesTest, LoadsAFolderInNameOrderSkippingBrokenFiles) {
  Wav("Audio/SE/b_second.wav", 0.5f);
  Wav("Audio/SE/A_first.WAV", 0.5f);
  Wav("Audio/SE/c_generated.wav", 0.5f);
  // copy_file does not create folders, so this has to follow the Wav calls that made Audio/SE.
  std::filesystem::copy_file(ogg, root / "Audio/SE/c_generated.ogg");  // dropped in by a person
  testing::WriteFile(root / "Audio/SE/broken.wav", "RIFF not really");
  testing::WriteFile(root / "Audio/SE/notes.txt", "not a clip");
  std::filesystem::create_directories(root / "Audio/SE/folder.wav");

  const auto clips = OpenAllClips(assets, "Audio/SE");
  EXPECT_EQ(Names(clips), (std::vector<std::string>{"A_first", "b_second", "c_generated"}));
  EXPECT_EQ(clips[2]->SampleRate(), 8000);
  EXPECT_EQ(clips[2]->Channels(), 2);  // the Ogg file, not the WAV beside it
  // One line each for the damaged file and the folder in a clip's name.
  ASSERT_EQ(Log::Lines().size(), 2u);
  for (const char* name : {"broken.wav", "folder.wav"}) {
    const std::string path = (root / "Audio/SE" / name).string();
    EXPECT_EQ(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                            [&](const std::string& line) { return line.find(path) != std::string::npos; }),
              1)
        << name;
  }

  EXPECT_TRUE(OpenAllClips(assets, "Audio/Missing").empty());
}

TEST_F(AudioResourcesTest, ClipsAreSharedUntilTheirFileChanges) {
  const auto file = Wav("Audio/BGM/tune.wav", 0.5f);
  auto first = OpenAllClips(assets, "Audio/BGM", AudioClip::Use::Music);
  auto again = OpenAllClips(assets, "Audio/BGM", AudioClip::Use::Music);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], again[0]);
  EXPECT_EQ(FindClip(assets, "tune"), first[0]);
  Wav("Audio/BGM/tune.wav", 0.25f, 160);
  auto changed = FindClip(assets, "tune");
  // first still holds the old clip, so its address cannot have been reused and differing pointers
  // prove a new decode.
  EXPECT_NE(changed, first[0]);
  EXPECT_EQ(changed->FrameCount(), 160u);
}

TEST_F(AudioResourcesTest, EachRunDecodesItsOwnClips) {
  Wav("Audio/BGM/tune.wav", 0.5f);
  const auto first = FindClip(assets, "tune");
  AudioClipCache otherClips;
  // Same root and render assets; only the clip cache differs, so that alone must keep the clips
  // apart.
  AssetContext otherRun{root, render, otherClips};
  EXPECT_NE(FindClip(otherRun, "tune"), first);
  EXPECT_EQ(FindClip(assets, "tune"), first);
}

TEST_F(AudioResourcesTest, FindClipLooksInSoundEffectsFirst) {
  Wav("Audio/SE/same.wav", 0.5f, 10);
  Wav("Audio/BGM/same.wav", 0.5f, 20);
  Wav("Audio/BGM/music.wav", 0.5f, 30);
  EXPECT_EQ(FindClip(assets, "same")->FrameCount(), 10u);
  EXPECT_EQ(FindClip(assets, "music")->FrameCount(), 30u);
  EXPECT_EQ(FindClip(assets, "none"), nullptr);
  // A name with no file gives null, but a file that exists and cannot be decoded throws, where
  // OpenAllClips logs it and goes on.
  testing::WriteFile(root / "Audio/SE/bad.wav", "RIFF");
  EXPECT_THROW(FindClip(assets, "bad"), AssetError);
}

}  // namespace
}  // namespace tov
