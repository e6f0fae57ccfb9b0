// Catalogue: every clip the game plays, where it goes and how it is mastered. The build
// writes each one to OUT/<folder>/<name>.wav (OUT: Audio/ of the build's asset tree).
#pragma once

#include <span>
#include <string_view>

#include "tools/synth/signal.h"

namespace tov::synth {

// Gated RMS every clip is brought to, and the peak none may pass.
inline constexpr double cLoudnessDb = -18.0;
inline constexpr double cCeilingDb = -1.0;

struct ClipRecipe {
  std::string_view name;    // file name without ".wav"; the game asks for it by this name
  std::string_view folder;  // "SE" or "BGM"
  bool loops;               // music: seamless period, no fades
  double loudnessOffsetDb;  // relative to cLoudnessDb
  Signal (*compose)();
};

std::span<const ClipRecipe> Clips();

// The recipe's clip, mastered: DC removed, short fades on one-shots, normalised.
Signal Render(const ClipRecipe& recipe);

}  // namespace tov::synth
