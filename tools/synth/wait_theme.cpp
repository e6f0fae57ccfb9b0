/*
 * Renders an 8-bar loop from a chord table, a bell melody and a ticking clock, mixed into one
 * Canvas with reverb added last. AddChords draws pads, bass and marimba ripple from the same chord
 * entry, so editing a chord changes all three. cTempo turns every step position into samples, and
 * the loop comes to 8 * 16 * 7875 = 1008000 samples.
 */
#include "tools/synth/wait_theme.h"

#include <array>
#include <cstdint>
#include <map>

#include "tools/synth/canvas.h"
#include "tools/synth/drums.h"
#include "tools/synth/instruments.h"
#include "tools/synth/reverb.h"
#include "tools/synth/score.h"

namespace tov::synth {
namespace {

// 84 BPM: a sixteenth note is exactly 7875 samples.
constexpr Tempo cTempo{7875};
constexpr int cBars = 8;

// A chord with its own start and length, so that one bar can hold two. step + steps must not pass
// 16, because AddChords uses the position in the bar to index its eight-note ripple.
struct Chord {
  double step;   // start within its bar
  double steps;  // length
  const char* bass;
  std::array<const char*, 4> tones;
};

// Nine chords fill eight bars: the last two share the final bar. cChordBars runs parallel to this
// table, so an entry added or moved here needs the same change there.
constexpr std::array<Chord, 9> cChords{{
    {0, 16, "C3", {"E3", "G3", "B3", "E4"}},    // Cmaj7
    {0, 16, "C3", {"F#3", "A3", "D4", "F#4"}},  // D/C
    {0, 16, "C3", {"E3", "G3", "B3", "E4"}},
    {0, 16, "C3", {"F#3", "A3", "D4", "F#4"}},
    {0, 16, "A2", {"E3", "G3", "C4", "E4"}},  // Am7
    {0, 16, "F2", {"F3", "A3", "C4", "E4"}},  // Fmaj7
    {0, 16, "D3", {"F3", "A3", "C4", "D4"}},  // Dm7
    {0, 8, "G2", {"G3", "C4", "D4", "G4"}},   // Gsus4
    {8, 8, "G2", {"G3", "B3", "D4", "G4"}},   // G
}};

// The bar each chord sits in.
constexpr std::array<int, 9> cChordBars{0, 1, 2, 3, 4, 5, 6, 7, 7};

constexpr const char* cBells =
    "G5:2 r:2 B5:2 r:2 E6:4 r:4 | F#5:2 r:2 A5:2 r:2 D6:3 E6:1 F#6:4 | "
    "G6:2 r:2 E6:2 r:2 B5:2 C6:2 G5:4 | A5:2 r:2 F#5:2 r:2 E5:2 F#5:2 A5:4 | "
    "C6:4 B5:2 A5:2 E5:4 G5:4 | A5:4 G5:2 F5:2 E5:4 C6:4 | "
    "D6:3 C6:1 A5:2 F5:2 A5:4 r:4 | G5:2 r:2 C6:2 r:2 B5:4 D6:4";

void AddChords(Canvas& canvas) {
  constexpr std::array<int, 8> cRipple{0, 1, 2, 3, 2, 1, 3, 2};
  // The ripple repeats a few notes over and over: each is rendered once.
  std::map<int, Signal> marimbas;
  // Stores each key's marimba note on first use; E4, for one, comes back in several bars. The
  // returned reference stays valid as the map grows.
  const auto marimba = [&marimbas](int key) -> const Signal& {
    const auto [at, fresh] = marimbas.try_emplace(key);
    if (fresh) {
      at->second = Marimba(Frequency(key));
    }
    return at->second;
  };
  for (std::size_t c = 0; c < cChords.size(); ++c) {
    const Chord& chord = cChords[c];
    // The last chord starts at 7 * 16 + 8 = step 120.
    const double start = cChordBars[c] * Tempo::cStepsPerBar + chord.step;
    const double seconds = cTempo.StepsToSeconds(chord.steps);
    for (const char* tone : chord.tones) {
      canvas.Mix(Pad(Frequency(KeyOf(tone)), seconds), cTempo.StepToSample(start), 0.2f);
    }
    const int root = KeyOf(chord.bass);
    // In a full bar the root is held for 7.2 of the 16 steps, so it is released before the fifth
    // enters on step 8.
    canvas.Mix(Bass(Frequency(root), seconds * 0.45), cTempo.StepToSample(start), 0.4f);
    // Half-bar chords get no fifth: eight steps after their start, the next chord or the end of
    // the loop has been reached.
    if (chord.steps > 8) {
      canvas.Mix(Bass(Frequency(root + 7), seconds * 0.2), cTempo.StepToSample(start + 8), 0.3f);
    }
    // A quiet marimba ripple an octave above the pad keeps the time flowing.
    for (double step = 0; step < chord.steps; step += 2) {
      // Counts from the start of the bar, not of the chord, so the pattern carries on through the
      // change in the last bar: the G chord at step 8 begins with cRipple[4], its third tone.
      const int index = cRipple[static_cast<std::size_t>(chord.step + step) / 2];
      const int key = KeyOf(chord.tones[static_cast<std::size_t>(index)]) + 12;
      canvas.Mix(marimba(key), cTempo.StepToSample(start + step), 0.11f);
    }
  }
}

void AddBells(Canvas& canvas) {
  for (const ScoreNote& note : ParseMelody(cBells)) {
    const double gate = cTempo.StepsToSeconds(note.steps) * 0.8;
    canvas.Mix(Bell(Frequency(note.key), gate, 0.35), cTempo.StepToSample(note.step), 0.36f);
  }
}

void AddClock(Canvas& canvas) {
  const Signal tick = WoodBlock(1500.0);
  const Signal tock = WoodBlock(1100.0);
  // With 32 beats the loop ends on a tock, so the alternation holds when it starts again on a
  // tick.
  for (int beat = 0; beat < cBars * 4; ++beat) {
    canvas.Mix(beat % 2 == 0 ? tick : tock, cTempo.StepToSample(4.0 * beat), 0.05f);
  }
}

}  // namespace

Signal WaitingTheme() {
  Canvas canvas(cTempo.BarsToSamples(cBars), true);
  AddChords(canvas);
  AddBells(canvas);
  AddClock(canvas);
  AddReverb(canvas.Samples(), {0.85, 0.5, 0.3, 0.02}, true);
  return canvas.Samples();
}

}  // namespace tov::synth
