// The native entry point: the desktop window, or a headless run for tests and scripts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_game.h"
#include "engine/automation/dump.h"
#include "engine/automation/script.h"
#include "engine/hosts/desktop_platform.h"
#include "engine/hosts/headless_platform.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/render/screenshot.h"
#include "engine/runtime/runtime.h"
#include "src/print/card_sheet.h"
#include "src/ui/scene_loader.h"

namespace {

using namespace tov;

// Where a made card sheet is kept: the user's cache folder (XDG), else the system's
// temporary folder.
std::filesystem::path CacheDir() {
  // A set but relative or empty XDG_CACHE_HOME is passed over: the first character must be a
  // slash. With /var/c the result is /var/c/tovenra; with the variable unset and HOME=/home/u it
  // is /home/u/.cache/tovenra.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return std::filesystem::path(cache) / "tovenra";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".cache" / "tovenra";
  return std::filesystem::temp_directory_path() / "tovenra";
}

// The pages the links open when no site is configured: the copies the build laid out, and
// the card sheet drawn from the portraits' art where that copy is missing.
void UseOwnSite(Platform& platform, const std::filesystem::path& assets) {
  LocalSite& site = platform.OwnSite();
  site.SetRoot(TOVENRA_DEFAULT_SITE_DIR);
  // The lambda holds its own copy of the assets path, because it is kept by the site and can be
  // called after this function has returned. Nothing is drawn here.
  site.SetMaker(SceneLoader::cCardSheetFile, CacheDir() / SceneLoader::cCardSheetFile,
                [assets](const std::filesystem::path& file) {
                  cards::WriteCardSheetPdf(file, cards::ParsePaper("a4"),
                                           cards::PortraitArt::Load(assets / "art" / "portraits"));
                });
}

// Leaves endOfFrame and finished empty; RunHeadless fills them in, while a desktop run goes
// without them.
RunSettings SettingsFrom(const Options& o) {
  RunSettings s;
  s.assetDir = o.assetDir.empty() ? DefaultAssetDir() : std::filesystem::path(o.assetDir);
  s.firstScene = o.scene;
  s.lang = o.lang;
  for (const auto& [key, value] : o.launchValues) s.launchOptions.Set(key, value);
  return s;
}

// Loads the script, works out how many frames to run, then hooks the script's output commands and
// the final dump into RunGame. A script that cannot be loaded ends the run before any platform is
// made.
int RunHeadless(const Options& o) {
  Script script;
  try {
    if (!o.scriptFile.empty()) script = Script::Load(o.scriptFile);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "tovenra: %s\n", e.what());
    return 1;
  }
  // Frames count from 0, so a command on frame 119 needs 120 frames. With no commands one frame is
  // run, and --frames replaces the computed count, even with a smaller one.
  std::int64_t frames = 1;
  for (const ScriptCommand& c : script.commands) frames = std::max(frames, c.frame + 1);
  if (o.frames) frames = *o.frames;
  for (const ScriptCommand& c : script.commands) {
    // Only an explicit --frames can leave a command out of reach, since the computed count covers
    // them all. With --frames 100 a command on frame 100 is reported and the run still goes ahead.
    if (c.frame < frames) continue;
    std::fprintf(stderr, "tovenra: %s:%d: frame %lld is past the last frame (%lld); it will not run\n",
                 o.scriptFile.c_str(), c.line, static_cast<long long>(c.frame), static_cast<long long>(frames - 1));
  }

  HeadlessPlatform platform;
  platform.SetScript(script);
  platform.SetFrameLimit(frames);
  if (o.size) platform.SetScreenSize(*o.size);
  // Frames are drawn so that screenshots and render statistics mean something; without
  // EGL the platform says why and the run goes on undrawn.
  platform.EnableGraphics();
  UseOwnSite(platform, SettingsFrom(o).assetDir);
  // Shared by the callbacks below, which have no return value: a failure sets it to 1 and it is
  // read once RunGame is back.
  int status = 0;
  // Catches what an output throws, so one file that cannot be written neither stops the frames nor
  // the outputs after it.
  auto attempt = [&status](auto&& output) {
    try {
      output();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tovenra: %s\n", e.what());
      status = 1;
    }
  };
  auto write = [&attempt](Runtime& r, const std::string& file) { attempt([&] { WriteDump(r, file); }); };
  RunSettings s = SettingsFrom(o);
  // This callback and the next refer to locals of this function, so they must not be called after
  // it returns.
  s.endOfFrame = [&](Runtime& r) {
    for (const ScriptCommand& c : script.commands) {
      if (c.frame != r.GetClock().FrameCount()) continue;
      // A required click counts as failed when its path is among the runtime's missed clicks; the
      // match is by the path's text alone.
      if (c.required && std::count(r.GetMissedClicks().begin(), r.GetMissedClicks().end(), c.argument)) {
        std::fprintf(stderr, "tovenra: %s:%d: click! \"%s\": no active, interactable button took it; the run stops\n",
                     o.scriptFile.c_str(), c.line, c.argument.c_str());
        status = 1;
        // Makes the current frame the last: on frame 40 the limit becomes 41. The loop over the
        // commands goes on, so dumps and screenshots asked for on this same frame are still
        // written.
        platform.SetFrameLimit(r.GetClock().FrameCount() + 1);
      }
      if (c.kind == ScriptCommand::Kind::Dump) write(r, c.argument);
      if (c.kind == ScriptCommand::Kind::Screenshot) attempt([&] { WriteScreenshot(r.GetRenderer(), c.argument); });
    }
  };
  s.finished = [&](Runtime& r) {
    if (!o.dumpFile.empty()) write(r, o.dumpFile);
  };
  platform.SetPrefsFile(o.prefsFile);
  const int run = RunGame(platform, s);
  // A refused first scene takes precedence over failures collected by the callbacks.
  return run != 0 ? run : status;
}

// A missing window is reported with status 3, apart from the 1 that RunGame returns for a refused
// scene.
int RunDesktop(const Options& o) {
  std::string error;
  DesktopOptions window;
  if (o.size) {
    window.width = o.size->x;
    window.height = o.size->y;
  }
  std::unique_ptr<Platform> platform = CreateDesktopPlatform(window, error);
  if (!platform) {
    std::fprintf(stderr,
                 "tovenra: no window can be opened: %s\n"
                 "To play without a window, run it headless, for example:\n"
                 "  tovenra --headless --frames 600 --dump state.json\n"
                 "(tovenra --help tells more)\n",
                 error.c_str());
    return 3;
  }
  // Unlike a headless run, which passes an empty path on, a desktop run falls back to the default
  // file.
  platform->SetPrefsFile(o.prefsFile.empty() ? Prefs::DefaultFile() : std::filesystem::path(o.prefsFile));
  UseOwnSite(*platform, SettingsFrom(o).assetDir);
  return RunGame(*platform, SettingsFrom(o));
}

// Needs no platform or runtime. The art is loaded before the PDF is begun, so a failed load leaves
// the output path untouched.
int PrintCards(const Options& o) {
  const std::filesystem::path assets = o.assetDir.empty() ? DefaultAssetDir() : std::filesystem::path(o.assetDir);
  try {
    const cards::PortraitArt art = cards::PortraitArt::Load(assets / "art" / "portraits");
    cards::WriteCardSheetPdf(o.printCardsFile, cards::ParsePaper(o.paper), art);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tovenra: %s\n", e.what());
    return 1;
  }
  std::printf("tovenra: wrote the 18 cards to %s (%s); print at actual size\n", o.printCardsFile.c_str(),
              o.paper.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    // The program's own name in argv[0] is left out, as ParseOptions takes every element for an
    // argument.
    options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "tovenra: %s\nRun tovenra --help for the options.\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  // Seeding comes before either kind of run starts, so that the run's first random draw already
  // follows from the seed.
  if (options.seed) Random::Seed(*options.seed);
  // Printing wins over --headless: no game is started when both are given.
  if (!options.printCardsFile.empty()) return PrintCards(options);
  return options.headless ? RunHeadless(options) : RunDesktop(options);
}
