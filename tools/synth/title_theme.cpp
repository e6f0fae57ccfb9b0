/*
 * Renders a 16-bar loop by mixing four parts into one shared Canvas and adding reverb to the sum.
 * The melody comes from a text line read by ParseMelody, harmony and bass both walk the cChords
 * table bar by bar, and the drums follow fixed step patterns. Positions are counted in steps from
 * the start of the loop and turned into samples by cTempo, which keeps the parts aligned.
 */
#include "tools/synth/title_theme.h"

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

// 126 BPM: a sixteenth note is exactly 5250 samples.
constexpr Tempo cTempo{5250};
// Sets the canvas length, the size of cChords and the bar loops. cMelody has to be kept at the
// same length by hand, and raising this without adding chords would leave null note names in the
// table.
constexpr int cBars = 16;

// The harmony of one bar. The tones must run from low to high, because AddHarmony lifts the first
// by an octave to get its fourth and highest arpeggio note.
struct Chord {
  const char* bass;
  std::array<const char*, 3> tones;  // close voicing around middle C
};

// A A' B C: the home progression twice, a lift through the subdominant, then the turnaround.
constexpr std::array<Chord, cBars> cChords{{
    {"C3", {"G3", "C4", "E4"}},
    {"A2", {"A3", "C4", "E4"}},
    {"F2", {"A3", "C4", "F4"}},
    {"G2", {"G3", "B3", "D4"}},
    {"C3", {"G3", "C4", "E4"}},
    {"A2", {"A3", "C4", "E4"}},
    {"D3", {"A3", "D4", "F4"}},
    {"G2", {"G3", "B3", "D4"}},
    {"F2", {"A3", "C4", "F4"}},
    {"G2", {"G3", "B3", "D4"}},
    {"E2", {"G3", "B3", "E4"}},
    {"A2", {"A3", "C4", "E4"}},
    {"F2", {"A3", "C4", "F4"}},
    {"G2", {"G3", "B3", "D4"}},
    {"C3", {"G3", "C4", "E4"}},
    {"G2", {"G3", "B3", "D4"}},
}};

// The notes and rests before each "|" must fill whole bars of 16 steps, as in 2+2+3+1+2+2+4, or
// ParseMelody throws.
constexpr const char* cMelody =
    "E5:2 G5:2 C6:3 G5:1 A5:2 G5:2 E5:4 | C6:2 B5:2 A5:2 E5:2 G5:3 E5:1 C5:4 | "
    "F5:2 A5:2 C6:2 A5:2 D6:3 C6:1 A5:4 | B5:2 A5:2 G5:2 F5:2 D5:2 E5:2 F5:2 G5:2 | "
    "E5:2 G5:2 C6:3 G5:1 A5:2 G5:2 E5:2 C5:2 | C6:2 B5:2 A5:2 E5:2 A5:3 B5:1 C6:4 | "
    "D6:2 C6:2 A5:2 F5:2 A5:3 G5:1 F5:2 D5:2 | G5:6 r:2 B4:2 C5:2 D5:2 F5:2 | "
    "A5:1 r:1 A5:1 r:1 C6:2 A5:2 F5:2 A5:2 C6:4 | B5:1 r:1 B5:1 r:1 D6:2 B5:2 G5:2 B5:2 D6:4 | "
    "E6:3 D6:1 B5:2 G5:2 E5:3 G5:1 B5:4 | C6:3 B5:1 A5:2 E5:2 A5:8 | "
    "F5:2 A5:2 C6:2 F6:2 E6:2 D6:2 C6:2 A5:2 | B5:2 D6:2 G6:2 D6:2 F6:3 E6:1 D6:4 | "
    "E6:3 D6:1 C6:2 G5:2 E5:2 G5:2 C6:4 | D6:2 r:2 B5:2 G5:2 F5:2 E5:2 D5:4";

// Step 128, the start of the ninth bar; AddMelody adds bells from here on.
constexpr int cSecondHalf = 8 * Tempo::cStepsPerBar;

void AddMelody(Canvas& canvas) {
  for (const ScoreNote& note : ParseMelody(cMelody)) {
    const double frequency = Frequency(note.key);
    // Notes sound for 85% of their written length, so repeated ones stay apart: 2 steps are 10500
    // samples, about 0.24 s, and the gate is about 0.20 s.
    const double gate = cTempo.StepsToSeconds(note.steps) * 0.85;
    const std::int64_t at = cTempo.StepToSample(note.step);
    canvas.Mix(Pluck(frequency, gate, 0.55), at, 0.5f);
    if (note.step >= cSecondHalf) {
      canvas.Mix(Bell(frequency, gate, 0.5), at, 0.14f);
    }
  }
}

void AddHarmony(Canvas& canvas) {
  constexpr std::array<int, 8> cArpeggio{0, 1, 2, 3, 2, 1, 2, 1};  // 3 is the lowest tone an octave up
  // The arpeggios repeat a dozen notes over and over: each is rendered once.
  std::map<int, Signal> marimbas;
  // Renders a key on first use and returns the stored signal afterwards. Handing out a reference
  // is sound because later insertions into a std::map don't move its existing entries.
  const auto marimba = [&marimbas](int key) -> const Signal& {
    const auto [at, fresh] = marimbas.try_emplace(key);
    if (fresh) {
      at->second = Marimba(Frequency(key));
    }
    return at->second;
  };
  for (int bar = 0; bar < cBars; ++bar) {
    const Chord& chord = cChords[static_cast<std::size_t>(bar)];
    // The last slot is a placeholder filled just below. For G3, C4, E4 the keys become 55, 60, 64
    // and 67.
    std::array<int, 4> keys{KeyOf(chord.tones[0]), KeyOf(chord.tones[1]), KeyOf(chord.tones[2]), 0};
    keys[3] = keys[0] + 12;
    const double barStep = bar * Tempo::cStepsPerBar;
    for (std::size_t i = 0; i < cArpeggio.size(); ++i) {
      const double step = barStep + 2.0 * static_cast<double>(i);
      canvas.Mix(marimba(keys[static_cast<std::size_t>(cArpeggio[i])]), cTempo.StepToSample(step), 0.32f);
    }
    // Off-beat stabs an octave up give the bounce.
    for (int beat = 0; beat < 4; ++beat) {
      // Falls halfway between beats, on steps 2, 6, 10 and 14 of the bar.
      const double step = barStep + 4.0 * beat + 2.0;
      for (std::size_t i = 0; i < 3; ++i) {
        canvas.Mix(Pluck(Frequency(keys[i] + 12), cTempo.StepsToSeconds(0.8), 0.25), cTempo.StepToSample(step), 0.09f);
      }
    }
  }
}

void AddBass(Canvas& canvas) {
  // One bass note: its start within the bar, its length in steps and its distance above the
  // chord's bass in semitones.
  struct Hop {
    double step;
    double steps;
    int interval;
  };
  // Root, octave, root, fifth, octave: over C3 the keys are 48, 60, 48, 55 and 60. The gaps at
  // steps 3 to 6 and 11 to 12 are silent in the pattern.
  constexpr std::array<Hop, 5> cPattern{{{0, 3, 0}, {6, 2, 12}, {8, 3, 0}, {12, 2, 7}, {14, 2, 12}}};
  for (int bar = 0; bar < cBars; ++bar) {
    const int root = KeyOf(cChords[static_cast<std::size_t>(bar)].bass);
    for (const Hop& hop : cPattern) {
      const double step = bar * Tempo::cStepsPerBar + hop.step;
      canvas.Mix(Bass(Frequency(root + hop.interval), cTempo.StepsToSeconds(hop.steps) * 0.8),
                 cTempo.StepToSample(step), 0.55f);
    }
  }
}

void AddDrums(Canvas& canvas) {
  const Signal kick = Kick();
  for (int bar = 0; bar < cBars; ++bar) {
    const double barStep = bar * Tempo::cStepsPerBar;
    const bool fill = bar == cBars - 1;
    canvas.Mix(kick, cTempo.StepToSample(barStep), 0.7f);
    canvas.Mix(kick, cTempo.StepToSample(barStep + 8), 0.7f);
    if (bar % 4 == 3) {
      canvas.Mix(kick, cTempo.StepToSample(barStep + 14), 0.45f);
    }
    // Seeds differ from hit to hit: the regular ones stay within 1 to 32 and the roll uses 100 to
    // 103, so no two hits share a noise seed.
    canvas.Mix(Snare(static_cast<std::uint32_t>(bar * 2 + 1)), cTempo.StepToSample(barStep + 4), 0.35f);
    if (fill) {
      // A rising roll into the loop's first downbeat.
      for (int i = 0; i < 4; ++i) {
        // Replaces the usual hit on step 12 with four on steps 12 to 15, growing from 0.20 to
        // 0.38.
        canvas.Mix(Snare(static_cast<std::uint32_t>(100 + i)), cTempo.StepToSample(barStep + 12 + i),
                   0.2f + 0.06f * static_cast<float>(i));
      }
    } else {
      canvas.Mix(Snare(static_cast<std::uint32_t>(bar * 2 + 2)), cTempo.StepToSample(barStep + 12), 0.35f);
    }
    for (int step = 0; step < Tempo::cStepsPerBar; ++step) {
      // Numbers the steps of the whole loop from 1 to 256, so the noise seed changes on each step.
      const auto seed = static_cast<std::uint32_t>(bar * Tempo::cStepsPerBar + step + 1);
      if (step % 4 == 2) {
        canvas.Mix(HiHat(seed), cTempo.StepToSample(barStep + step), 0.16f);
      }
      // Even steps are louder, which gives the steady shaker a pulse.
      canvas.Mix(Shaker(seed), cTempo.StepToSample(barStep + step), step % 2 == 0 ? 0.07f : 0.04f);
    }
  }
}

}  // namespace

Signal TitleTheme() {
  Canvas canvas(cTempo.BarsToSamples(cBars), true);
  AddMelody(canvas);
  AddHarmony(canvas);
  AddBass(canvas);
  AddDrums(canvas);
  // Reverb comes after all four parts, since anything mixed in later would stay dry.
  AddReverb(canvas.Samples(), {0.6, 0.5, 0.18, 0.015}, true);
  return canvas.Samples();
}

}  // namespace tov::synth
