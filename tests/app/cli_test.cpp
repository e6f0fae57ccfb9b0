// The `tovenra` executable as scripts and tools drive it: options, exit statuses, dumps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind; status is -1 if the program could not be started or did not exit
// normally.
struct Outcome {
  int status;
  std::string output;  // stdout and stderr together
};

// Runs the executable through the shell, so quoting and command substitution in the arguments take
// effect. Error output is merged in, which lets a test search for a message without knowing its
// stream.
Outcome Tovenra(const std::string& arguments) {
  std::string command = std::string(TOVENRA_EXECUTABLE) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // Called after the output is read to its end, so the program cannot block on a full pipe while
  // this waits for it. The result is a raw wait status, which the macros below must unpack.
  int raw = pclose(pipe);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

// Gives a test an empty scratch folder with an assets/scenes tree in it, and removes the folder
// afterwards.
class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    dir = tov::testing::TestTempDir("tovenra-cli");
    // Clears what an aborted earlier run may have left, since its destructor never ran.
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
  }
  ~CliTest() override { fs::remove_all(dir); }

  // Writes a file below the scratch folder, creating the parent folders as needed, and returns its
  // full path.
  fs::path Write(const std::string& relative, const std::string& text) {
    fs::path path = dir / relative;
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given. The stream is a temporary, so the file is flushed and
    // closed before a run can read it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Parsing throws on a missing or malformed file, which fails the calling test.
  static nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
  }
  // The fields of the first component of `type` in a dump; null when there is none.
  static nlohmann::json FieldsOf(const nlohmann::json& dump, const std::string& type) {
    // The dump is const, so indexing does not create absent keys: "objects", "components" and
    // "type" must be there.
    for (const auto& object : dump["objects"])
      for (const auto& component : object["components"])
        if (component["type"] == type) return component["fields"];
    return nullptr;
  }
  // True if at least one log line contains `part`; it need not be the whole line.
  static bool LogHas(const nlohmann::json& dump, const std::string& part) {
    for (const auto& line : dump["log"])
      if (line.get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
};

TEST_F(CliTest, HelpExitsZeroAndListsTheScenes) {
  Outcome run = Tovenra("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("usage: tovenra"), std::string::npos);
  // The expected names come from the asset folder itself, so a newly added scene is checked
  // without a change here.
  for (const auto& file : fs::directory_iterator(fs::path(TOVENRA_ASSET_DIR) / "scenes"))
    EXPECT_NE(run.output.find(file.path().stem().string()), std::string::npos) << file.path().stem();
}

TEST_F(CliTest, AHeadlessRunDumpsItsStateAfterTheLastFrame) {
  fs::path dump = dir / "state.json";
  Outcome run = Tovenra("--headless --frames 121 --dump " + dump.string());
  ASSERT_EQ(run.status, 0) << run.output;
  nlohmann::json state = ReadJson(dump);
  // Frames count from 0, so 121 of them end on frame 120, and 120 steps at 60 a second make 2.0
  // seconds.
  EXPECT_EQ(state["frame"], 120);
  EXPECT_NEAR(state["time"].get<double>(), 2.0, 1e-12);
  EXPECT_EQ(state["scene"], "Title");
  EXPECT_EQ(state["targetFrameRate"], 60);
  EXPECT_TRUE(state["log"].is_array());
  EXPECT_TRUE(state["opened"].is_array());

  // Stops here on an empty list, since the next line takes its first element.
  ASSERT_FALSE(state["objects"].empty());
  const nlohmann::json& instance = state["objects"][0];  // persistent objects come first
  EXPECT_EQ(instance["path"], "Instance");
  EXPECT_EQ(instance["active"], true);
  // The sound manager's 17 channels are audio sources on the same object.
  std::vector<std::string> types;
  int channels = 0;
  for (const auto& c : instance["components"]) {
    if (c["type"] == "AudioSource") {
      ++channels;
    } else {
      types.push_back(c["type"]);
    }
  }
  // Compares names and order exactly, so a component added to, removed from or moved on the
  // persistent object fails here.
  EXPECT_EQ(types,
            (std::vector<std::string>{"Session", "SceneLoader", "SoundManager", "ResetLanguage", "AccelerationState"}));
  EXPECT_EQ(channels, 17);
  bool titleButton = false;
  // The path runs from the root object down, joined with slashes.
  for (const auto& o : state["objects"]) titleButton = titleButton || o["path"] == "Canvas/Buttons/0_START";
  EXPECT_TRUE(titleButton);
}

TEST_F(CliTest, PrintCardsWritesAPdfAndExits) {
  const fs::path pdf = dir / "cards.pdf";
  Outcome run = Tovenra("--print-cards " + pdf.string() + " --paper letter");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(pdf, std::ios::binary);
  // Sized to five characters beforehand, because read fills existing storage and does not grow the
  // string.
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // No partial file may remain beside the finished one.
  EXPECT_FALSE(fs::exists(dir / "cards.pdf.part"));
}

TEST_F(CliTest, RefusedFilesAndBadCommandLinesExitWithTheirStatus) {
  // The fault is on the second line, so the expected message must carry line number 2, not 1.
  Write("bad-script.txt", "0 click Canvas/0_START\n3 wiggle\n");
  // The number is the largest signed 64-bit value: it fits the integer type and still has to be
  // refused as a frame.
  Write("far-frame.txt", "9223372036854775807 accel 0 0 -1\n");
  // The hex escape ends at the dot, so the path holds one control byte between "a" and ".json".
  Write("control.txt", "0 dump a\x01.json\n");
  // With the exclamation mark a click that finds no button ends the run with status 1; a plain
  // click on a missing object is merely logged.
  Write("must-click.txt", "0 accel 0 0 -1\n2 click! Nowhere  # no such object\n");
  fs::create_directories(dir / "prefs-folder");
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so the
  // program has to recognise it instead of waiting.
  ASSERT_EQ(::mkfifo((dir / "prefs-fifo").c_str(), 0600), 0);
  struct Case {
    std::string arguments;
    int status;
    std::string named;  // what the message must name
  };
  // Status 2 stands for a refused command line and 1 for a file or scene that cannot be used. The
  // --prefs rows expect 0: an unusable preferences file is reported and the run goes on. In the
  // printf row the shell expands the substitution, so the program receives a real control byte.
  const std::vector<Case> cases = {
      {"--headless --scene Nowhere", 1, "Nowhere.json"},
      {"--headless --scene Nowhere", 1,
       "the scenes are: CardPreview, Cubes, EffectChain, EffectMixer, MainGame, Title"},
      {"--headless --scene ../scenes/Title", 2, "a scene's name"},
      {"--headless --scene --frames 3", 2, "not the flag \"--frames\""},
      {"--headless --frames 9223372036854775807", 2, "--frames is at most"},
      {"--headless --script " + (dir / "far-frame.txt").string(), 1,
       "far-frame.txt:1: a line must start with a frame number from 0 to"},
      {"--headless --script " + (dir / "control.txt").string(), 1, "control.txt:1: the line holds a control character"},
      {"--headless --script " + (dir / "must-click.txt").string(), 1, "must-click.txt:2: click! \"Nowhere\""},
      {"--headless --dump \"$(printf 'state\\001.json')\"", 2, "--dump: the path holds a control character"},
      {"--headless --scene CardPreview --distortion nan", 2, "from 0 to 100"},
      {"--headless --scene CardPreview --distortion 1e9", 2, "from 0 to 100"},
      {"--headless --scene CardPreview --distortion -5", 2, "from 0 to 100"},
      {"--headless --card 7", 2, "need --scene CardPreview"},
      {"--headless --prefs " + (dir / "prefs-folder").string(), 0, "a folder"},
      {"--headless --prefs " + (dir / "prefs-fifo").string(), 0, "a FIFO"},
      {"--headless --prefs /dev/zero", 0, "a character device"},
      {"--headless --script /dev/zero", 1, "a character device"},
      {"--headless --dump " + (dir / "prefs-fifo").string(), 1, "not a regular file"},
      {"--print-cards /dev/full", 1, "/dev/full: not a regular file"},
      {"--headless --script " + (dir / "bad-script.txt").string(), 1, "bad-script.txt:2:"},
      {"--headless --script " + (dir / "absent.txt").string(), 1, "absent.txt"},
      {"--headless --dump " + (dir / "no" / "such" / "dir.json").string(), 1, "dir.json"},
      {"--headless --wobble", 2, "--wobble"},
      {"--frames", 2, "--frames needs a value"},
      {"--headless --frames ten", 2, "\"ten\""},
      {"--headless --frames -3", 2, "\"-3\""},
      {"--dump out.json", 2, "--headless"},
      {"--print-cards cards.pdf --paper legal", 2, "\"legal\""},
      {"--paper letter", 2, "--print-cards"},
      {"--print-cards " + (dir / "no" / "such" / "cards.pdf").string(), 1, "cards.pdf"},
      {"--print-cards " + (dir / "cards.pdf").string() + " --assets " + (dir / "assets").string(), 1, "girl_face.svg"},
  };
  for (const Case& c : cases) {
    // Names the failing row in the report, as all rows share the same checks.
    SCOPED_TRACE(c.arguments);
    Outcome run = Tovenra(c.arguments);
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    EXPECT_EQ(run.status, c.status) << run.output;
    // The status alone could be right for the wrong reason; the message must also name the
    // culprit.
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
  }
}

TEST_F(CliTest, ScriptedClicksReachButtonsByPathAndByField) {
  // "Line" points its textField at "Label", which carries both a Text and a disabled Button. A
  // click addressed through the field should therefore end at that Button.
  Write("assets/scenes/Panel.json", R"({"objects": [
    {"name": "Go", "components": [{"type": "Button"}]},
    {"name": "Label", "components": [{"type": "Text", "fields": {"text": "hello"}},
                                     {"type": "Button", "fields": {"interactable": false}}]},
    {"name": "Line", "components": [{"type": "Message", "fields": {"textField": "Label"}}]}
  ]})");
  fs::path early = dir / "early.json";
  fs::path late = dir / "late.json";
  // In frame 2 the dump stands after the click, so the click's log line is expected in it. The
  // click on "Nowhere" comes a frame later and is looked for in the second dump.
  Write("play.txt",
        "1 click Go\n"
        "2 click Message.textField\n"
        "2 dump " +
            early.string() +
            "\n"
            "3 click Nowhere\n"
            "4 dump " +
            late.string() + "\n");
  Outcome run = Tovenra("--headless --assets " + (dir / "assets").string() + " --scene Panel --script " +
                        (dir / "play.txt").string());
  ASSERT_EQ(run.status, 0) << run.output;

  nlohmann::json at2 = ReadJson(early);
  EXPECT_EQ(at2["frame"], 2);
  EXPECT_EQ(at2["scene"], "Panel");
  // The field led to the label's button, which refused the click: proof it got there.
  EXPECT_TRUE(LogHas(at2, "click on \"Message.textField\": the button is not interactable")) << at2["log"];
  // A click that reaches a working button leaves no log line, so silence is the expected sign of
  // success.
  EXPECT_FALSE(LogHas(at2, "click on \"Go\"")) << at2["log"];

  nlohmann::json at4 = ReadJson(late);
  EXPECT_EQ(at4["frame"], 4);
  // The miss is logged, yet the run above still had to exit with 0.
  EXPECT_TRUE(LogHas(at4, "click on \"Nowhere\": no active button there")) << at4["log"];
}

// The README's examples as a reader types them: the script as written (comments and all)
// must play from the title into a game, and every complete command line must be accepted
// (run headless, since a test has no window).
TEST_F(CliTest, TheReadmeExamplesRunAsWritten) {
  std::ifstream in(fs::path(TOVENRA_SOURCE_DIR) / "README.md");
  std::string line, script;
  std::vector<std::string> commands;
  bool inScript = false;
  // Collects two things in one pass: the sample script, which starts after the introducing
  // sentence, and the complete command lines from the whole document.
  while (std::getline(in, line)) {
    if (line.find("A script has one command a line") != std::string::npos) inScript = true;
    // Examples are indented by four spaces; the length test keeps line[4] in range.
    const bool example = line.rfind("    ", 0) == 0 && line.size() > 4;
    // Script commands begin with a frame number. Other indented lines, such as comments, are
    // skipped without ending the script.
    if (inScript && example && std::isdigit(static_cast<unsigned char>(line[4]))) {
      script += line.substr(4) + "\n";
    } else if (inScript && !script.empty() && !example) {
      // The first line that is not an example ends the script, but only once something has been
      // collected, so a blank line before it does no harm.
      inScript = false;
    }
    // The prefix is 4 spaces, 7 letters and 1 space, 12 characters in all, so the options alone
    // are kept. Lines with a '[' are left out.
    if (line.rfind("    tovenra ", 0) == 0 && line.find('[') == std::string::npos) commands.push_back(line.substr(12));
  }
  // Without these two checks a reworded README could leave nothing to run, and the test would pass
  // on it.
  ASSERT_NE(script.find("dump state.json"), std::string::npos) << script;
  ASSERT_GE(commands.size(), 4u);

  Write("example.txt", script);
  // The dump's relative name is relative to where tovenra runs.
  const std::string inDir = "cd " + dir.string() + " && " + std::string(TOVENRA_EXECUTABLE);
  FILE* pipe = popen((inDir + " --headless --size 108x192 --script example.txt 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int raw = pclose(pipe);
  // Stops here on a failed run, whose output says more than a missing state.json would.
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
  const nlohmann::json state = ReadJson(dir / "state.json");
  EXPECT_EQ(state["frame"], 120);
  // The run starts in the title, so this scene is reached only if the scripted click worked and
  // the delayed load had time to finish.
  EXPECT_EQ(state["scene"], "MainGame") << "the start button was clicked: " << state["log"];

  // Two small frames are enough here: the point is that the options are accepted, not what they
  // draw.
  for (const std::string& options : commands) {
    SCOPED_TRACE(options);
    FILE* example =
        popen((std::string(TOVENRA_EXECUTABLE) + " --headless --frames 2 --size 54x96 " + options).c_str(), "r");
    ASSERT_NE(example, nullptr);
    std::string said;
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, example)) said.append(buffer, n);
    const int status = pclose(example);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  }
}

// The language comes from --lang, and otherwise from the locale; the labels of the real
// main-game scene show it.
TEST_F(CliTest, TheMainGameSpeaksTheLanguageAskedFor) {
  struct Case {
    const char* options;
    const char* check;
    const char* failure;
  };
  // The last row asks for a language the tables lack and expects the English texts.
  const Case cases[] = {
      {"--lang ja", "答えを見る", "残念…"},
      {"--lang en", "Check the Answer", "Wow, Failure."},
      {"--lang fr", "Check the Answer", "Wow, Failure."},
  };
  for (const Case& c : cases) {
    const fs::path dump = dir / "dump.json";
    Outcome run = Tovenra(std::string("--headless --scene MainGame --frames 2 --size 108x192 ") + c.options +
                          " --dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    // Label texts by object path. Looking up an absent path yields an empty string, so a missing
    // label fails the comparison below.
    std::map<std::string, std::string> labels;
    const nlohmann::json state = ReadJson(dump);
    for (const auto& object : state["objects"])
      for (const auto& component : object["components"])
        if (component["type"] == "Text") labels[object["path"]] = component["fields"]["text"];
    EXPECT_EQ(labels["Canvas/Check/Label"], c.check) << c.options;
    EXPECT_EQ(labels["Canvas/Failure/Label"], c.failure) << c.options;
  }
}

// The command line's preferences file and card options reach the run they start.
TEST_F(CliTest, TheRunReadsThePreferencesFileAndTheCardItIsGiven) {
  // Leaves the BGM volume out on purpose: it must come back as the default 1.0, while the stored
  // integer 1 must turn into a true mute flag.
  const std::string stored =
      R"({"int": {"SoundManagerDataMuteKey": 1}, "float": {"SoundManagerDataSeVolumeKey": 0.5}})";
  const fs::path prefs = Write("preferences.json", stored);
  const fs::path dump = dir / "dump.json";
  Outcome run = Tovenra("--headless --frames 2 --prefs " + prefs.string() + " --dump " + dump.string());
  ASSERT_EQ(run.status, 0) << run.output;
  // Copied, not bound as a reference, because FieldsOf returns a temporary.
  const nlohmann::json volume = FieldsOf(ReadJson(dump), "SoundManager")["volume"];
  EXPECT_EQ(volume["mute"], true);
  // An exact comparison works because 0.5 has an exact binary form.
  EXPECT_EQ(volume["se"], 0.5);
  EXPECT_EQ(volume["bgm"], 1.0);
  std::ifstream in(prefs);
  // Compares the whole file byte for byte, so even a rewrite with the same values in another
  // layout would fail.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored) << "nothing changed, nothing written";

  // The gender is given in lower case and dumped as "Boy"; distortion 0 is the lower end of the
  // accepted range of 0 to 100.
  run = Tovenra("--headless --frames 2 --scene CardPreview --card 10 --gender boy --distortion 0 --dump " +
                dump.string());
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json preview = FieldsOf(ReadJson(dump), "CardPreview");
  EXPECT_EQ(preview["card"], 10);
  EXPECT_EQ(preview["gender"], "Boy");
  EXPECT_EQ(preview["distortion"], 0.0);
}

}  // namespace
