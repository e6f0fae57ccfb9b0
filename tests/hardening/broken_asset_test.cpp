// The game on its real assets with one of them missing or corrupt, as the `tovenra`
// executable runs it headless: a broken scene is refused at start with a message naming the
// file and the place; any other broken asset is logged naming its file and the game plays on
// without it (a clip skipped, the links closed, an effect switched off, a portrait not made,
// text drawn as boxes). Each kind of file is tried missing, damaged, too large or too deep,
// and as a folder or FIFO in its place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_decoders.h"
#include "engine/io/checked_file.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

// What takes the real file's place.
enum class Fault { Content, Missing, Folder, Fifo, Oversized };

// One row of the table at the end. A non-zero status means the scene is refused and only the
// output is checked; zero means the game must finish its frames and name the file in its log.
struct BrokenAsset {
  const char* name;   // the test's name
  const char* asset;  // relative to the assets folder
  Fault fault;
  std::string content;  // for Fault::Content
  // Has to be a scene that uses the asset, or the fault would never be met.
  const char* scene;
  int status;               // the executable's exit status
  const char* message;      // in the log (or, for a refused scene, on stderr) with the file's path
  // Defaults to an empty string, so that rows without input can leave it out.
  const char* script = "";  // the run's input, for faults that show only in play
};

// `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
  // Depth 2 gives {"name": "a", "children": [{"name": "a", "children": []}]}. Plain loops build
  // it, so a depth of 20000 costs no stack here.
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"name\": \"a\", \"children\": [";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

std::string RealAsset(const char* relative) {
  // Read as binary to keep the bytes unchanged. A file that cannot be opened gives an empty
  // string.
  std::ifstream in(fs::path(TOVENRA_ASSET_DIR) / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game's font with its first table moved past the end of the file.
std::string FontWithTablePastEnd() {
  std::string font = RealAsset("fonts/ui.otf");
  // Counted from the real size, so the offset stays out of range if the font is replaced by a
  // longer one.
  const std::uint32_t past = static_cast<std::uint32_t>(font.size()) + 4096;
  // An OpenType file starts with a 12-byte header, followed by table records holding a tag, a
  // checksum, an offset and a length of 4 bytes each. The first offset is therefore at byte 12 + 8
  // = 20, high byte first: 104096, or 0x000196A0, is written as 00 01 96 A0.
  for (int b = 0; b < 4; ++b) font[12 + 8 + b] = static_cast<char>(past >> (24 - 8 * b));
  return font;
}

// A WAV file whose data is just longer than a clip may last, at the lowest rate.
std::string WavTooLong() {
  // One sample more than the limit. With one channel of 8 bits a sample is a single byte, so the
  // lowest rate keeps the file as small as it can be; 0x80 is silence in unsigned 8-bit sound.
  const std::size_t frames = audio_detail::cMaxClipSeconds * audio_detail::cMinSampleRate + 1;
  return testing::WavBytes(1, 1, audio_detail::cMinSampleRate, 8, std::string(frames, '\x80'));
}

// The main-game scene with one of the round's fields set to `value`.
std::string MainGameWith(const char* field, const nlohmann::json& value) {
  nlohmann::json scene = nlohmann::json::parse(RealAsset("scenes/MainGame.json"));
  // A stack of objects still to visit, so the manager is found at any depth. The pointers stay
  // valid because no array of objects changes size during the search.
  std::vector<nlohmann::json*> objects;
  for (auto& o : scene["objects"]) objects.push_back(&o);
  while (!objects.empty()) {
    nlohmann::json& o = *objects.back();
    objects.pop_back();
    // value() returns a copy, good enough to look for the type but not to change it. The loop
    // inside goes through o["components"] to write into the scene itself.
    for (auto& c : o.value("components", nlohmann::json::array()))
      if (c["type"] == "MainGameManager") {
        for (auto& real : o["components"])
          if (real["type"] == "MainGameManager") real["fields"][field] = value;
        return scene.dump();
      }
    if (o.contains("children"))
      for (auto& child : o["children"]) objects.push_back(&child);
  }
  // Not valid JSON, so if the component is ever renamed the rows built on this fail instead of
  // running an unchanged scene.
  return "no MainGameManager";
}

// The field stays in the file with the value null, which is not the same as leaving it out.
std::string MainGameWithNull(const char* field) { return MainGameWith(field, nullptr); }

// A short WAV file whose header claims `rate` samples a second.
std::string WavWithSampleRate(std::uint32_t rate) {
  std::string wav = testing::WavBytes(1, 1, 8000, 16, std::string(64, '\0'));
  // Little-endian, at byte 24 of the file: 0x80000000 is written as 00 00 00 80. The samples stay
  // as they were, so the file remains small whatever rate it claims.
  for (int b = 0; b < 4; ++b) wav[24 + b] = static_cast<char>(rate >> (8 * b));  // the format chunk's rate
  return wav;
}

// A 1x1 PNG whose compressed data opens with a block of the reserved type: the decoder
// refuses it without giving a reason.
std::string PngWithoutDecoderReason() {
  // The length is given to match the eight bytes of the PNG signature.
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // Appends one chunk: the length of the data with the high byte first, the four letters of the
  // type, the data and the checksum.
  const auto chunk = [&png](const char* type, const std::string& data) {
    for (int b = 0; b < 4; ++b) png += static_cast<char>(data.size() >> (24 - 8 * b));
    png += type;
    png += data;
    png += std::string(4, '\0');  // the checksum, which the decoder does not check
  };
  // Width 1, height 1, 8 bits a channel, colour type 2 (RGB), then zeros for compression, filter
  // and interlace. The length of 13 is passed because the zero bytes would otherwise end the
  // string at once.
  chunk("IHDR", std::string("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13));
  // 78 01 is the zlib header. In 07 the lowest bit marks the last block and the next two, both
  // set, give the reserved block type.
  chunk("IDAT", "\x78\x01\x07");
  chunk("IEND", "");
  return png;
}

// A shake from frame 5 on, after the phone lay still.
constexpr const char* cShake = "0 accel 0 0 -1\n5 accel 2.5 -2.5 2\n";

// Gives each test its own mirror of the assets folder, in which one file can be broken without
// touching the real ones.
class BrokenAssetTest : public ::testing::TestWithParam<BrokenAsset> {
 protected:
  BrokenAssetTest() : dir(testing::TestTempDir("tovenra-broken")) {
    // Clears what an interrupted run may have left, since creating a link fails where one already
    // exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Every asset file is a link to the real one; only the broken file is replaced.
    const fs::path real = TOVENRA_ASSET_DIR;
    // Folders are made for real and only files are linked, so taking an entry out of a mirrored
    // folder leaves the real folder alone. The links hold the path as given, so the assets folder
    // must be an absolute path for them to resolve.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(real)) {
      // For example, fonts/ui.otf under the real folder becomes assets/fonts/ui.otf under `dir`.
      const fs::path mirror = dir / "assets" / entry.path().lexically_relative(real);
      if (entry.is_directory()) {
        fs::create_directories(mirror);
      } else {
        fs::create_directories(mirror.parent_path());
        fs::create_symlink(entry.path(), mirror);
      }
    }
  }
  // remove_all deletes links without following them, so the real assets stay.
  ~BrokenAssetTest() override { fs::remove_all(dir); }

  fs::path dir;
};

// Swaps one asset for its fault, runs the real executable as a child process, then checks its exit
// status and either its output or the dump it wrote. A separate process lets a crash fail one test
// without ending the others.
TEST_P(BrokenAssetTest, IsReportedNamingTheFileAndTheGameGoesOn) {
  const BrokenAsset& broken = GetParam();
  const fs::path asset = dir / "assets" / broken.asset;
  // Catches a row whose path names no real asset, where "missing" would prove nothing.
  ASSERT_TRUE(fs::is_symlink(asset)) << asset;
  // Must come before any writing: opening the link for output would follow it and overwrite the
  // real asset.
  fs::remove(asset);
  switch (broken.fault) {
    case Fault::Content:
      // The stream is a temporary, closed at the end of the statement, so the content is on disk
      // before the game starts.
      std::ofstream(asset, std::ios::binary) << broken.content;
      break;
    case Fault::Missing:
      break;
    case Fault::Folder:
      fs::create_directory(asset);
      break;
    case Fault::Fifo:
      // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait for
      // ever; the game has to notice the kind of file first.
      ASSERT_EQ(::mkfifo(asset.c_str(), 0600), 0);
      break;
    case Fault::Oversized:
      std::ofstream(asset, std::ios::binary) << "{";
      // The limit is the one for scenes, so this fault fits scene files only.
      fs::resize_file(asset, MaxFileBytes(FileKind::Scene) + 1);  // sparse: costs no disk
      break;
  }
  std::string input;
  // Tests the first character: an empty script adds no option to the command.
  if (*broken.script) {
    std::ofstream(dir / "input.txt") << broken.script;
    input = " --script " + (dir / "input.txt").string();
  }

  const fs::path dump = dir / "dump.json";
  // Goes through a shell without quotes, so the paths must hold no spaces. Standard error is
  // joined to the output because a refused scene is reported there.
  const std::string command = std::string(TOVENRA_EXECUTABLE) + " --headless --assets " + (dir / "assets").string() +
                              " --scene " + broken.scene + " --frames 30 --size 108x192 --dump " + dump.string() +
                              input + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  // Read to the end before pclose, as a child with much to say would block on a full pipe.
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // A wait status, not yet the exit code. A child killed by a signal may show here directly, or as
  // an exit code above 128 if the shell reports it; the next two checks cover both.
  const int raw = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(raw)) << "the game died: " << output;
  ASSERT_EQ(WEXITSTATUS(raw), broken.status) << output;

  const std::string path = asset.string();
  // A refused scene stops the run, so only the output is examined and no dump is read.
  if (broken.status != 0) {
    EXPECT_NE(output.find(path), std::string::npos) << output;
    EXPECT_NE(output.find(broken.message), std::string::npos) << output;
    return;
  }
  std::ifstream in(dump);
  const nlohmann::json state = nlohmann::json::parse(in);
  // Frames count from 0, so the last of 30 is 29.
  EXPECT_EQ(state["frame"], 29) << "every frame ran";
  bool named = false;
  for (const auto& line : state["log"]) {
    const std::string text = line.get<std::string>();
    const bool namesTheFile = text.find(path) != std::string::npos || text.find(broken.asset) != std::string::npos;
    // The file and the message must stand in the same line; two unrelated lines that hold one each
    // do not count. The file may be named by its full path or relative to the assets folder.
    named = named || (namesTheFile && text.find(broken.message) != std::string::npos);
  }
  EXPECT_TRUE(named) << "no log line names " << broken.asset << " with \"" << broken.message << "\": " << state["log"];
}

// Status 1 appears only for scene files; the other assets, and scene faults the game can live
// with, expect 0. Rows with the shake script have faults that come up only once a round is played.
// Helper functions in the rows run when the tests are registered, before any fixture exists, and
// so read the real assets.
INSTANTIATE_TEST_SUITE_P(Assets, BrokenAssetTest,
                         ::testing::Values(
                             BrokenAsset{"SceneCorrupt", "scenes/Title.json", Fault::Content, "{\"objects\": [",
                                         "Title", 1, "not valid JSON"},
                             BrokenAsset{"SceneMissing", "scenes/CardPreview.json", Fault::Missing, "", "CardPreview",
                                         1, "cannot be opened"},
                             BrokenAsset{"SceneIsAFolder", "scenes/CardPreview.json", Fault::Folder, "", "CardPreview",
                                         1, "a folder"},
                             BrokenAsset{"SceneIsAFifo", "scenes/CardPreview.json", Fault::Fifo, "", "CardPreview", 1,
                                         "a FIFO"},
                             BrokenAsset{"SceneOversized", "scenes/CardPreview.json", Fault::Oversized, "",
                                         "CardPreview", 1, "may hold"},
                             BrokenAsset{"SceneNestedTooDeep", "scenes/CardPreview.json", Fault::Content,
                                         "{\"objects\": [" + NestedObjects(20000) + "]}", "CardPreview", 1,
                                         "nested deeper than 256"},
                             BrokenAsset{"SceneRequiredReferenceNull", "scenes/MainGame.json", Fault::Content,
                                         MainGameWithNull("cardPile"), "MainGame", 1,
                                         "component \"MainGameManager\": field \"cardPile\": is required (the "
                                         "component cannot work "
                                         "without it) but is null"},
                             BrokenAsset{"SceneReferenceNull", "scenes/MainGame.json", Fault::Content,
                                         MainGameWithNull("answer"), "MainGame", 0,
                                         "field answer refers to nothing (null)", cShake},
                             BrokenAsset{"SceneButtonFieldOnAnObjectWithoutOne", "scenes/MainGame.json", Fault::Content,
                                         MainGameWith("btnCheck", "Pile"), "MainGame", 0,
                                         "object \"Pile\" has no Button to click"},
                             BrokenAsset{"TemplateCorrupt", "templates/Girl.json", Fault::Content,
                                         "{\"object\": {\"name\": 3}}", "CardPreview", 0, "needs a non-empty \"name\""},
                             BrokenAsset{"TemplateMissing", "templates/Girl.json", Fault::Missing, "", "CardPreview", 0,
                                         "cannot be opened"},
                             BrokenAsset{"TemplateNestedTooDeep", "templates/Girl.json", Fault::Content,
                                         "{\"object\": " + NestedObjects(20000) + "}", "CardPreview", 0,
                                         "nested deeper than 256"},
                             BrokenAsset{"TemplateIsAFifo", "templates/Girl.json", Fault::Fifo, "", "CardPreview", 0,
                                         "a FIFO"},
                             BrokenAsset{"AtlasImageCorrupt", "atlases/portraits.png", Fault::Content,
                                         "\x89PNG\r\n\x1a\n and then nothing", "CardPreview", 0,
                                         "not a PNG image that can be decoded"},
                             BrokenAsset{"AtlasImageWithoutDecoderReason", "atlases/portraits.png", Fault::Content,
                                         PngWithoutDecoderReason(), "CardPreview", 0,
                                         "can be decoded (damaged image data)"},
                             BrokenAsset{"AtlasImageIsAFolder", "atlases/portraits.png", Fault::Folder, "",
                                         "CardPreview", 0, "a folder"},
                             BrokenAsset{"AtlasTableMissing", "atlases/portraits.json", Fault::Missing, "",
                                         "CardPreview", 0, "no such file"},
                             BrokenAsset{"AtlasTableNestedTooDeep", "atlases/portraits.json", Fault::Content,
                                         std::string(300, '[') + std::string(300, ']'), "CardPreview", 0,
                                         "nested deeper than 256"},
                             BrokenAsset{"FontTablePastTheEnd", "fonts/ui.otf", Fault::Content, FontWithTablePastEnd(),
                                         "Title", 0, "past the end of the file"},
                             BrokenAsset{"FontTruncated", "fonts/ui.otf", Fault::Content,
                                         RealAsset("fonts/ui.otf").substr(0, 2000), "Title", 0,
                                         "past the end of the file"},
                             BrokenAsset{"FontIsAFifo", "fonts/ui.otf", Fault::Fifo, "", "Title", 0, "a FIFO"},
                             BrokenAsset{"ShaderDoesNotCompile", "shaders/Custom/Twist.glsl", Fault::Content,
                                         "#pass\nvoid main() { fragColor = nope; }\n", "CardPreview", 0,
                                         "effects using it are switched off"},
                             BrokenAsset{"ShaderWithThousandsOfPasses", "shaders/Custom/Twist.glsl", Fault::Content,
                                         [] {
                                           std::string text;
                                           // Far above the limit of 32 named in the message, and
                                           // each pass is valid by itself, so their number is the
                                           // only fault.
                                           for (int i = 0; i < 5000; ++i)
                                             text += "#pass\nvoid main() { fragColor = vec4(1.0); }\n";
                                           return text;
                                         }(),
                                         "CardPreview", 0, "more than 32"},
                             BrokenAsset{"ShaderIsAFolder", "shaders/Custom/Twist.glsl", Fault::Folder, "",
                                         "CardPreview", 0, "effects using it are switched off"},
                             BrokenAsset{"ClipCorrupt", "Audio/SE/Tovenra_answer.wav", Fault::Content,
                                         std::string("RIFF\x04\0\0\0WAVE", 12), "Title", 0, "the clip is skipped"},
                             BrokenAsset{"ClipNotSound", "Audio/BGM/tovenrabgm.wav", Fault::Content,
                                         "ID3 and some text", "Title", 0, "neither a WAV nor an Ogg Vorbis file"},
                             BrokenAsset{"ClipSampleRateHuge", "Audio/SE/Tovenra_answer.wav", Fault::Content,
                                         WavWithSampleRate(0x80000000u), "Title", 0, "sample rate"},
                             BrokenAsset{"ClipTooLong", "Audio/SE/Tovenra_answer.wav", Fault::Content, WavTooLong(),
                                         "Title", 0, "seconds a clip may last"},
                             BrokenAsset{"ClipIsAFifo", "Audio/SE/Tovenra_answer.wav", Fault::Fifo, "", "Title", 0,
                                         "not a regular file"},
                             BrokenAsset{"WaitingMusicCorrupt", "Audio/BGM/Tovenra_wait.wav", Fault::Content, "RIFF",
                                         "MainGame", 0, "the clip is skipped", cShake},
                             BrokenAsset{"SettingsCorrupt", "settings.json", Fault::Content,
                                         "{\"shopSiteOrigin\": \"http://shop.example\"}", "Title", 0,
                                         "links are closed"},
                             BrokenAsset{"SettingsMissing", "settings.json", Fault::Missing, "", "Title", 0,
                                         "links are closed"},
                             BrokenAsset{"SettingsIsAFifo", "settings.json", Fault::Fifo, "", "Title", 0, "a FIFO"}),
                         [](const ::testing::TestParamInfo<BrokenAsset>& tested) {
                           // Names the test after the row instead of its index. GoogleTest wants
                           // such names unique and made of letters, digits and underscores.
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace tov
