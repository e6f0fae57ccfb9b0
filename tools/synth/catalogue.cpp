#include "tools/synth/catalogue.h"

#include <array>

#include "tools/synth/mastering.h"
#include "tools/synth/sound_effects.h"
#include "tools/synth/title_theme.h"
#include "tools/synth/wait_theme.h"

namespace tov::synth {
namespace {

// The shake swell is started on up to 16 channels at once; 12 dB down, a full stack of
// copies sums to about the common loudness instead of swamping everything else.
constexpr double cLayeredOffsetDb = -12.0;

constexpr std::array<ClipRecipe, 7> cClips{{
    {"Tovenra_answer", "SE", false, 0.0, RevealChime},
    {"Tovenra_Howanmp3", "SE", false, cLayeredOffsetDb, ShakeSwell},
    {"Tovenra_Powaowa", "SE", false, 0.0, TooEarlyWah},
    {"Tovenra_Chari", "SE", false, 0.0, MenuJingle},
    {"Tovenra_change", "SE", false, 0.0, RoundSwish},
    {"tovenrabgm", "BGM", true, 0.0, TitleTheme},
    {"Tovenra_wait", "BGM", true, 0.0, WaitingTheme},
}};

constexpr double cFadeIn = 0.003;
constexpr double cFadeOut = 0.06;

}  // namespace

std::span<const ClipRecipe> Clips() { return cClips; }

Signal Render(const ClipRecipe& recipe) {
  Signal signal = recipe.compose();
  RemoveDc(signal);
  if (!recipe.loops) {
    FadeEdges(signal, cFadeIn, cFadeOut);
  }
  Normalise(signal, cLoudnessDb + recipe.loudnessOffsetDb, cCeilingDb);
  return signal;
}

}  // namespace tov::synth
