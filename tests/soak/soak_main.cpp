// tovenra_soak: plays many whole sessions of the game headless on the real scenes, checking
// after every frame what must always hold, and reports sessions, frames and wall time.
//
//   tovenra_soak [--sessions N] [--seed N] [--draw-every K]
//
// Exit status 0 when every check held; 1 when one broke (the message names the seed, the
// session and the frame, and the command that replays it); 2 for a bad command line.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/sound/sound_manager.h"
#include "tests/soak/soak_player.h"

namespace {

// The defaults in this text are written by hand and have to be changed together with those in
// Arguments.
constexpr const char* cUsage =
    "usage: tovenra_soak [--sessions N] [--seed N] [--draw-every K]\n"
    "  --sessions N    whole sessions to play, from the title to the game's end or back (default 10000)\n"
    "  --seed N        the player's and the game's draws; the same seed replays the run (default 1)\n"
    "  --draw-every K  draw one frame in K on a 54x96 headless screen; 0 draws none (default 100)\n";

// Values for options that are not given. When an option is repeated, the last one wins.
struct Arguments {
  int sessions = 10000;
  std::uint32_t seed = 1;
  int drawEvery = 100;
};

// Reads the whole of `text` as a decimal number of 0 or more. "12x" fails because parsing stops
// before the end, an empty text or "+5" because no number starts there, and a number too large for
// T with a range error. "-1" is no number for an unsigned T; for a signed one it is parsed and
// then refused, so `value` may have changed although the result is false.
template <class T>
bool ParseNumber(const char* text, T& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error != std::errc() || stop != end) return false;
  if constexpr (std::is_signed_v<T>) return value >= 0;
  return true;
}

bool Parse(int argc, char** argv, Arguments& arguments, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Tested before the name is looked at, so an unknown option at the end of the line is reported
    // as needing a value.
    if (i + 1 >= argc) {
      error = std::string(name) + " needs a value";
      return false;
    }
    const char* value = argv[++i];
    bool parsed = false;
    if (name == "--sessions") {
      parsed = ParseNumber(value, arguments.sessions);
    } else if (name == "--seed") {
      parsed = ParseNumber(value, arguments.seed);
    } else if (name == "--draw-every") {
      parsed = ParseNumber(value, arguments.drawEvery);
    } else {
      error = "unknown option " + std::string(name);
      return false;
    }
    if (!parsed) {
      error = std::string(name) + " wants a whole number of 0 or more, not \"" + value + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  std::string error;
  // Handled before Parse, which would complain that --help needs a value. It works only as the
  // sole argument.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << cUsage;
    return 0;
  }
  if (!Parse(argc, argv, arguments, error)) {
    std::cerr << "tovenra_soak: " << error << "\n" << cUsage;
    return 2;
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // The player is made inside the try block because its constructor also throws SoakFailure when
  // drawing was asked for and cannot be set up.
  try {
    tov::soak::SoakOptions options;
    options.assets = TOVENRA_ASSET_DIR;
    options.site = TOVENRA_SITE_DIR;
    options.seed = arguments.seed;
    options.drawEvery = arguments.drawEvery;
    tov::soak::SoakPlayer player(options);
    // One player and one runtime serve all sessions, and each session continues where the last one
    // stopped. Session 7 can thus be replayed only by playing sessions 1 to 7 with the same seed.
    for (int session = 1; session <= arguments.sessions; ++session) {
      player.PlaySession();
      // Progress goes to stderr, so stdout carries only the final report. With 10000 sessions it
      // is printed nine times, from 1000 to 9000.
      if (session % 1000 == 0 && session < arguments.sessions) {
        std::cerr << "tovenra_soak: " << session << " sessions, " << player.Tally().frames << " frames, "
                  << static_cast<long long>(std::chrono::duration<double>(Clock::now() - start).count()) << " s\n";
      }
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const tov::soak::SoakTally& t = player.Tally();
    const auto& names = tov::EnumNames<tov::MainGameManager::State>::cNames;
    std::printf("sessions %d (%d ended their game, %d went back to the title), frames %lld (%lld drawn at %dx%d)\n",
                t.sessions, t.gamesEnded, t.backToTitle, static_cast<long long>(t.frames),
                static_cast<long long>(t.drawnFrames), options.screen.x, options.screen.y);
    std::printf("wall time %.1f s: %.0f frames/s, %.2f sessions/s\n", seconds, static_cast<double>(t.frames) / seconds,
                static_cast<double>(t.sessions) / seconds);
    std::printf("states entered:");
    // Names and counters share the state's value as their index. Each name is printed by its
    // length, so it need not end in a null character.
    for (std::size_t s = 0; s < names.size(); ++s)
      std::printf(" %.*s %d", static_cast<int>(names[s].size()), names[s].data(), t.stateEntries[s]);
    std::printf(
        "\nrestarts %d, distortions shaken clear %d, idle spells %d, links opened %zu, "
        "most sound-effect channels busy %d of %d\n",
        t.restarts, t.limits, t.idleSpells, player.LinksOpened(), player.PeakBusyChannels(),
        tov::SoundManager::cNumChannel);
    // Reached only when no session threw, since the first broken check leaves through the catch
    // below.
    std::printf("every check held after every frame (seed %u)\n", arguments.seed);
    return 0;
  } catch (const tov::soak::SoakFailure& failure) {
    std::cerr << failure.what() << "\n";
    return 1;
  }
}
