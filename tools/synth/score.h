// Score: how the clips are written down. Time is counted in steps (a sixteenth note) of a
// tempo whose step is a whole number of samples, so a loop of whole bars ends exactly on a
// sample and never drifts; melodies are short text lines such as "E5:2 G5:2 r:4 C6:8".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tov::synth {

struct Tempo {
  std::int64_t samplesPerStep;  // one sixteenth note

  static constexpr int cStepsPerBar = 16;

  std::int64_t StepToSample(double step) const;
  double StepsToSeconds(double steps) const;
  std::int64_t BarsToSamples(int bars) const { return samplesPerStep * cStepsPerBar * bars; }
};

struct ScoreNote {
  double step;   // start, in steps from the start of the clip
  double steps;  // held for this many steps
  int key;       // note number: C4 (middle C) = 60, A4 = 69
};

// Note number of a name such as "C4", "F#5" or "Bb3". Throws std::invalid_argument.
int KeyOf(std::string_view name);

// Equal temperament, A4 = 440 Hz.
double Frequency(int key);

// Parses space-separated NAME:STEPS tokens ("r" is a rest) laid end to end from `startStep`;
// "|" marks a bar line. Throws std::invalid_argument naming the bad token or a bar line that
// does not fall between bars.
std::vector<ScoreNote> ParseMelody(std::string_view text, double startStep = 0.0);

}  // namespace tov::synth
