// tovenra_synth: renders every clip of the game.
//
//   tovenra_synth --out DIR [--ogg DIR2]
//     Writes DIR/SE/<name>.wav and DIR/BGM/<name>.wav (44.1 kHz, 16-bit, mono) and prints
//     each clip's length, gated loudness and peak. With --ogg, also DIR2/SE/<name>.ogg and
//     DIR2/BGM/<name>.ogg (Ogg Vorbis, for the browser bundle).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/synth/catalogue.h"
#include "tools/synth/mastering.h"
#include "tools/synth/ogg_file.h"
#include "tools/synth/wav_file.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const bool withOgg = argc == 5 && std::string_view(argv[3]) == "--ogg";
  if ((argc != 3 && !withOgg) || std::string_view(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: tovenra_synth --out DIR [--ogg DIR]\n");
    return 2;
  }
  const fs::path out = argv[2];
  const fs::path oggOut = withOgg ? fs::path(argv[4]) : fs::path();
  try {
    for (const tov::synth::ClipRecipe& recipe : tov::synth::Clips()) {
      const tov::synth::Signal signal = tov::synth::Render(recipe);
      const fs::path folder = out / recipe.folder;
      fs::create_directories(folder);
      tov::synth::WriteWav(folder / (std::string(recipe.name) + ".wav"), signal);
      if (withOgg) {
        const fs::path oggFolder = oggOut / recipe.folder;
        fs::create_directories(oggFolder);
        tov::synth::WriteOgg(oggFolder / (std::string(recipe.name) + ".ogg"), signal);
      }
      std::printf("%-4s %-18s %6.2f s  loudness %6.1f dBFS  peak %5.1f dBFS\n", std::string(recipe.folder).c_str(),
                  std::string(recipe.name).c_str(), static_cast<double>(signal.size()) / tov::synth::cSampleRate,
                  tov::synth::GatedRmsDb(signal), tov::synth::PeakDb(signal));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tovenra_synth: %s\n", error.what());
    return 1;
  }
  return 0;
}
