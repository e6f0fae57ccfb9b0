/*
 * Turns the command line into an Options value, or throws UsageError with a message fit to print
 * as it is. ParseOptions walks the arguments once and hands each flag's value to a small checker
 * that either returns it or throws, so a bad value never reaches the result. Rules between flags
 * are tested after the walk, which lets flags come in any order. The usage text is kept here too
 * and repeats defaults and limits that the parser and Options hold, so they have to be changed
 * together.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/automation/script.h"

namespace tov {
namespace {

// Accepts a value only if stoll used up all of it: "12abc" stops after 2 of 5 characters and is
// refused, as is "-3" for its sign.
std::int64_t ParseCount(const std::string& flag, const std::string& value) {
  std::size_t used = 0;
  // Starting at -1 is what refuses an empty value: stoll throws, used is 0 and so equals the empty
  // length, and only the test for n < 0 is left to catch it.
  long long n = -1;
  try {
    n = std::stoll(value, &used);
  } catch (const std::exception&) {
    // A number too large for long long ends up here as well; with used at 0 it no longer matches
    // the length and gets the same message.
    used = 0;
  }
  if (used != value.size() || n < 0)
    throw UsageError(flag + " needs a whole number of 0 or more, not \"" + value + "\"");
  return n;
}

// A file or folder named on the command line: control characters would reach file names
// and messages as they are.
const std::string& CheckPath(const std::string& flag, const std::string& value) {
  if (value.empty()) throw UsageError(flag + " needs a path, not an empty one");
  // The bytes are taken as unsigned so that those of UTF-8 names, 0x80 and up, pass. As signed
  // characters they would be negative and count as below 0x20.
  if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    throw UsageError(flag + ": the path holds a control character");
  return value;
}

// A scene is a file of the assets' scene folder, named by a plain word.
const std::string& CheckSceneName(const std::string& value) {
  // Dots and slashes are refused, so a name such as "../x" cannot lead out of the scenes folder
  // when RunGame joins it to a path. The test for empty is needed because all_of is true for an
  // empty string.
  if (value.empty() || !std::all_of(value.begin(), value.end(),
                                    [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; }))
    throw UsageError("--scene needs a scene's name (letters, digits, '_' and '-'), not \"" + value + "\"");
  return value;
}

// "WIDTHxHEIGHT", both whole numbers from 1 to cMaxSide.
glm::ivec2 ParseSize(const std::string& flag, const std::string& value) {
  constexpr int cMaxSide = 16384;
  // Gives 0 for anything unusable, which is free to mean that because a side is at least 1.
  auto side = [](const std::string& digits) {
    // At most five digits reach stoi, so the largest is 99999 and it cannot overflow an int. Signs
    // and spaces, which stoi would take, are refused by the digit test.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
      return 0;
    const int n = std::stoi(digits);
    return n <= cMaxSide ? n : 0;
  };
  // Splits at the first x: "1080x1920" gives 1080 and 1920. In "1x2x3" the second part is "2x3",
  // which fails the digit test, and "1080x" fails on its empty height.
  const std::size_t x = value.find('x');
  const int width = x == std::string::npos ? 0 : side(value.substr(0, x));
  const int height = x == std::string::npos ? 0 : side(value.substr(x + 1));
  if (width == 0 || height == 0)
    throw UsageError(flag + " needs WIDTHxHEIGHT in pixels (such as 1080x1920, each side 1 to " +
                     std::to_string(cMaxSide) + "), not \"" + value + "\"");
  return {width, height};
}

}  // namespace

const char* UsageText() {
  // The raw string ends at the first closing parenthesis directly followed by a double quote, so
  // the text must not contain that pair.
  return R"(usage: tovenra [--scene NAME] [--lang CODE] [--seed N] [--assets DIR] [--size WxH]
                [--prefs FILE]
       tovenra --scene CardPreview [--card N] [--gender girl|boy] [--distortion D]
       tovenra --headless [--scene NAME] [--frames N] [--script FILE] [--lang CODE]
                          [--seed N] [--dump FILE] [--assets DIR] [--size WxH]
       tovenra --print-cards FILE.pdf [--paper a4|letter] [--assets DIR]

Tovenra, a party game: shake the phone to wear the distortion away and guess the card.
Without --headless the game opens a window (it needs a display).

  --headless       run without a window; each frame lasts exactly 1/target-frame-rate
                   seconds of game time, so runs are deterministic; frames are still
                   drawn, offscreen (through EGL), for screenshots
  --scene NAME     the first scene (default Title); scenes are assets/scenes/NAME.json:
                     Title, MainGame   the game
                     CardPreview       one card's portrait through the distortion
                     EffectMixer       twelve image effects mixed at random over a
                                       portrait, tuned in the "Effect" window
                     Cubes             spinning cubes drawn as ink and paint, with the
                                       drawing effect's tuning panel
                     EffectChain       three materials run one after another
  --frames N       headless: run N frames, 0 to N-1 (default: up to the script's last
                   frame, at least 1)
  --script FILE    headless: scripted input and output, one command a line:
                     <frame> accel <x> <y> <z>      accelerometer reading (units of g,
                                                    z about -1 face up) from that frame on
                     <frame> click <path>           click the button of the object at a
                                                    path ("Canvas/Start"), or of the object
                                                    a component's field refers to
                                                    ("MainGameManager.btnCheck")
                     <frame> click! <path>          the same; if no button takes the
                                                    click, the run stops with status 1
                     <frame> tap <x> <y>            press the pointer at that pixel (origin
                                                    top left), release it on the next frame
                     <frame> dump <file.json>       write a dump at the end of that frame
                     <frame> screenshot <file.png>  write a screenshot at the end of that frame
                   frames count from 0 to 1000000000; a word starting with #
                   begins a comment, to the end of the line
  --lang CODE      the system language instead of the locale's: ja, en, or any other code
  --seed N         seed the shared random generator (same seed, same run)
  --dump FILE      headless: write a dump after the last frame
  --assets DIR     the assets folder (default: the one the game was built with)
  --size WxH       the screen in pixels: headless, the offscreen screen (default
                   1080x1920, a portrait phone; smaller sizes draw faster); otherwise
                   the window (default 540x960)
  --prefs FILE     the preferences file (sound settings); headless default: none, kept
                   in memory for the run; otherwise $XDG_CONFIG_HOME/tovenra/preferences.json
                   (or ~/.config/tovenra/preferences.json)
  --card N, --gender girl|boy, --distortion D
                   the CardPreview scene (only): which card's portrait to show, and
                   how distorted (0 to 100: 100 full, as a round starts; 0 none)
  --print-cards FILE
                   write the printable deck, the 18 cards with cut marks, as a PDF
                   and exit; print it at actual size
  --paper a4|letter
                   the paper of --print-cards (default a4)
  --help           show this text

A dump is JSON: {"frame", "time", "scene", "targetFrameRate", "log": [...],
"opened": [...], "renderStats": {"drawCalls", "sprites", "blits", "meshes",
"temporariesInUse"}, "objects": [{"path", "active", "position",
"components": [{"type", "enabled", "fields"}]}]}.
Exit status: 0 on success, 1 when a scene, template or script file is refused (the
message names the file, the line or object and the field; an unknown scene lists the
scenes), a click! finds no button, a dump or screenshot cannot be written or the
cards cannot be drawn, 2 for a bad command line, 3 when no window can be opened.
)";
}

// A flag given twice keeps its last value. --help does not end the walk, so a wrong argument
// beside it still throws.
Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Fetches the argument after the flag and moves i onto it, so that the loop's own step then
    // passes over it. Call it once per flag. The name a stays bound to the flag itself, which
    // keeps the messages right after i has moved. A single dash is let through, so "-3" is left to
    // the checkers to refuse.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      // A forgotten value would otherwise swallow the next flag.
      if (args[i + 1].rfind("--", 0) == 0) throw UsageError(a + " needs a value, not the flag \"" + args[i + 1] + "\"");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      o.scene = CheckSceneName(value());
    } else if (a == "--frames") {
      o.frames = ParseCount(a, value());
      // The last frame a script may name is cMaxScriptFrame, and reaching it takes one frame more,
      // since frames count from 0.
      if (*o.frames > cMaxScriptFrame + 1)
        throw UsageError("--frames is at most " + std::to_string(cMaxScriptFrame + 1) + " (some 190 days of play)");
    } else if (a == "--script") {
      o.scriptFile = CheckPath(a, value());
    } else if (a == "--lang") {
      o.lang = value();
    } else if (a == "--seed") {
      // ParseCount has refused negatives, so the cast keeps the value.
      o.seed = static_cast<std::uint64_t>(ParseCount(a, value()));
    } else if (a == "--dump") {
      o.dumpFile = CheckPath(a, value());
    } else if (a == "--assets") {
      o.assetDir = CheckPath(a, value());
    } else if (a == "--size") {
      o.size = ParseSize(a, value());
    } else if (a == "--prefs") {
      o.prefsFile = CheckPath(a, value());
    } else if (a == "--print-cards") {
      o.printCardsFile = CheckPath(a, value());
    } else if (a == "--paper") {
      o.paper = value();
      if (o.paper != "a4" && o.paper != "letter") throw UsageError("--paper is a4 or letter, not \"" + o.paper + "\"");
    } else if (a == "--card") {
      std::int64_t card = ParseCount(a, value());
      if (card < 1 || card > 18) throw UsageError("--card is a card number from 1 to 18");
      // Stored as the parsed number written anew, so "007" is passed on as "7".
      o.launchValues["card"] = std::to_string(card);
    } else if (a == "--gender") {
      const std::string& gender = value();
      if (gender != "girl" && gender != "boy") throw UsageError("--gender is girl or boy, not \"" + gender + "\"");
      o.launchValues["gender"] = gender;
    } else if (a == "--distortion") {
      const std::string& text = value();
      std::size_t used = 0;
      // Any result stof does not set stays NAN, which fails the range test below.
      float distortion = NAN;
      try {
        distortion = std::stof(text, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // The range is written as a negated "inside" test because stof accepts the word "nan": every
      // comparison with it is false, so the negation refuses it. Testing for below 0 or above 100
      // would let it in.
      if (used == 0 || used != text.size() || !(distortion >= 0.0f && distortion <= 100.0f))
        throw UsageError("--distortion needs a number from 0 to 100, not \"" + text + "\"");
      // The text is kept as typed, not formatted again from the float, so no digits are lost or
      // added on the way.
      o.launchValues["distortion"] = text;
    } else {
      throw UsageError("unknown argument \"" + a + "\"");
    }
  }
  // Tests whether --frames was given, not its value, so --frames 0 without --headless is refused
  // too.
  if (!o.headless && (o.frames || !o.scriptFile.empty() || !o.dumpFile.empty()))
    throw UsageError("--frames, --script and --dump need --headless");
  // The paper has a default, so Options cannot tell whether the flag was given and the arguments
  // are searched instead. A match is certain to be the flag, as value() refuses anything starting
  // with two dashes.
  if (o.printCardsFile.empty() && std::find(args.begin(), args.end(), "--paper") != args.end())
    throw UsageError("--paper needs --print-cards");
  // The scene defaults to Title, so --card on its own is refused: the preview scene has to be
  // named as well.
  if (!o.launchValues.empty() && o.scene != "CardPreview")
    throw UsageError("--card, --gender and --distortion need --scene CardPreview");
  return o;
}

}  // namespace tov
