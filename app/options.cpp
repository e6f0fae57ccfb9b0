#include "app/options.h"

namespace tov {
namespace {

std::int64_t ParseCount(const std::string& flag, const std::string& value) {
  std::size_t used = 0;
  long long n = -1;
  try {
    n = std::stoll(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != value.size() || n < 0) throw UsageError(flag + " needs a whole number of 0 or more, not \"" + value + "\"");
  return n;
}

}  // namespace

const char* UsageText() {
  return R"(usage: tovenra [--scene NAME] [--lang CODE] [--seed N] [--assets DIR]
       tovenra --headless [--scene NAME] [--frames N] [--script FILE] [--lang CODE]
                          [--seed N] [--dump FILE] [--assets DIR]

Tovenra, a party game: shake the phone to wear the distortion away and guess the card.
Without --headless the game opens a window (it needs a display).

  --headless       run without a window; each frame lasts exactly 1/target-frame-rate
                   seconds of game time, so runs are deterministic
  --scene NAME     the first scene (default Title); scenes are assets/scenes/NAME.json
  --frames N       headless: run N frames, 0 to N-1 (default: up to the script's last
                   frame, at least 1)
  --script FILE    headless: scripted input and output, one command a line:
                     <frame> accel <x> <y> <z>      accelerometer reading (units of g,
                                                    z about -1 face up) from that frame on
                     <frame> click <path>           click the button of the object at a
                                                    path ("Canvas/Start"), or of the object
                                                    a component's field refers to
                                                    ("MainGameManager.btnCheck")
                     <frame> dump <file.json>       write a dump at the end of that frame
                     <frame> screenshot <file.png>  write a screenshot at the end of that frame
                   frames count from 0; blank lines and # comments are ignored
  --lang CODE      the system language instead of the locale's: ja, en, or any other code
  --seed N         seed the shared random generator (same seed, same run)
  --dump FILE      headless: write a dump after the last frame
  --assets DIR     the assets folder (default: the one the game was built with)
  --help           show this text

A dump is JSON: {"frame", "time", "scene", "targetFrameRate", "log": [...],
"opened": [...], "objects": [{"path", "active", "position",
"components": [{"type", "enabled", "fields"}]}]}.
Exit status: 0 on success, 1 when a scene, template or script file is refused (the
message names the file, the line or object and the field), 2 for a bad command line,
3 when no window can be opened.
)";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--frames") {
      o.frames = ParseCount(a, value());
    } else if (a == "--script") {
      o.scriptFile = value();
    } else if (a == "--lang") {
      o.lang = value();
    } else if (a == "--seed") {
      o.seed = static_cast<std::uint64_t>(ParseCount(a, value()));
    } else if (a == "--dump") {
      o.dumpFile = value();
    } else if (a == "--assets") {
      o.assetDir = value();
    } else {
      throw UsageError("unknown argument \"" + a + "\"");
    }
  }
  if (!o.headless && (o.frames || !o.scriptFile.empty() || !o.dumpFile.empty()))
    throw UsageError("--frames, --script and --dump need --headless");
  return o;
}

}  // namespace tov
