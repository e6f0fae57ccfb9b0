/*
 * Renders five short clips, each in its own Canvas that goes through Finish for reverb at the end.
 * RevealChime, TooEarlyWah and MenuJingle place finished notes at times given in seconds, while
 * ShakeSwell and RoundSwish compute their sound sample by sample straight into the canvas buffer.
 * Note names turn into frequencies through KeyOf and Frequency. Oscillators, filters and noise
 * carry state from one sample to the next, so each loop has its own instances and must run in
 * order from sample 0.
 */
#include "tools/synth/sound_effects.h"

#include <array>
#include <cmath>

#include "tools/synth/canvas.h"
#include "tools/synth/envelope.h"
#include "tools/synth/filter.h"
#include "tools/synth/instruments.h"
#include "tools/synth/noise.h"
#include "tools/synth/oscillator.h"
#include "tools/synth/reverb.h"
#include "tools/synth/score.h"

namespace tov::synth {
namespace {

double TimeOf(std::size_t n) { return static_cast<double>(n) / cSampleRate; }

// Frequency ratio for a pitch shift in semitones, fractions and negatives included: 12 gives 2.0,
// -12 gives 0.5.
double Semitones(double count) { return std::pow(2.0, count / 12.0); }

// Adds the reverb in place, then returns the samples by value, so the clip outlives the caller's
// local Canvas. The false matches the one each caller here gives its Canvas; the looping themes
// pass true in both places.
Signal Finish(Canvas& canvas, const ReverbSettings& reverb) {
  AddReverb(canvas.Samples(), reverb, false);
  return canvas.Samples();
}

// One muted-trumpet note: a buzzy saw through a resonant low-pass that opens and closes
// once per "wah"; `wobble` adds a widening vibrato with the mouth moving in time with it.
Signal Wah(double frequency, double seconds, bool wobble) {
  const Envelope envelope{0.03, 10.0, 1.0, 0.07};
  // The note is let go one release before its end, so the fade fits in the buffer: 0.22 s with a
  // 0.07 s release gives a gate of 0.15 s.
  const double gate = seconds - envelope.release;
  Oscillator saw(Oscillator::Shape::Saw);
  Oscillator square(Oscillator::Shape::Square);
  Filter mouth;
  Signal out(static_cast<std::size_t>(SecondsToSamples(seconds)), 0.0f);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    const double u = t / seconds;
    double pitch = frequency;
    // Closed at both ends and fully open halfway. u stays below 1, so the sine is never negative,
    // which the fractional power would turn into NaN.
    double open = std::pow(std::sin(cPi * u), 1.5);
    if (wobble) {
      const double depth = std::min(1.0, t / 0.25);
      const double cycle = SineCycles(6.5 * t);
      // The vibrato reaches 0.7 semitones either way after 0.25 s. From halfway the note also
      // sags, by 0.5 semitones at u = 0.75 and nearly a full one at the end.
      pitch *= Semitones(0.7 * depth * cycle - 1.0 * std::max(0.0, u - 0.5) * 2.0);
      open = 0.35 + 0.65 * depth * (0.5 + 0.5 * cycle);
      // Shuts the mouth over the last quarter: the factor is 1 up to u = 0.75 and 0.4 at u = 0.9.
      open *= std::min(1.0, 4.0 * (1.0 - u));
    }
    const float raw = 0.7f * saw.Next(pitch) + 0.3f * square.Next(pitch);
    // open runs from 0 to 1, so the cutoff stays between 250 and 2550 Hz.
    const double cutoff = 250.0 + 2300.0 * open;
    out[n] = static_cast<float>(mouth.Process(raw, cutoff, 4.0).low * envelope.At(t, gate));
  }
  return out;
}

// A tiny jingle bell: a cluster of high inharmonic partials with a tick of noise.
Signal JingleGrain(std::uint32_t seed) {
  constexpr std::array<double, 4> cPartials{5230.0, 6710.0, 7940.0, 9310.0};
  Noise noise(seed);
  Filter filter;
  Signal out(static_cast<std::size_t>(SecondsToSamples(0.18)), 0.0f);
  const Envelope envelope{0.0008, 0.045, 0.0, 0.03};
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    double ring = 0.0;
    for (std::size_t i = 0; i < cPartials.size(); ++i) {
      // The seed also tunes the grain: seeds 1 to 4 raise the partials by 0.4% to 1.6%, so grains
      // played together don't coincide. Higher partials are weaker, the last at 1 / 2.2 of the
      // first.
      ring += SineCycles(cPartials[i] * (1.0 + 0.004 * static_cast<double>(seed % 5)) * t) / (1.0 + 0.4 * i);
    }
    const double tick = filter.Process(noise.Next(), 8000.0, 0.7).high * std::exp(-t / 0.01);
    out[n] = static_cast<float>((0.3 * ring + 0.5 * tick) * envelope.At(t, 0.15));
  }
  return out;
}

}  // namespace

Signal RevealChime() {
  Canvas canvas(SecondsToSamples(1.3), false);
  const std::array<const char*, 5> arpeggio{"C5", "E5", "G5", "C6", "E6"};
  for (std::size_t i = 0; i < arpeggio.size(); ++i) {
    const double frequency = Frequency(KeyOf(arpeggio[i]));
    const std::int64_t at = SecondsToSamples(0.06 * static_cast<double>(i));
    canvas.Mix(Marimba(frequency), at, 0.5f);
    canvas.Mix(Bell(frequency, 0.25, 0.8), at, 0.3f);
  }
  // Lands where a sixth arpeggio note would, at 5 * 0.06 s.
  const std::int64_t chordAt = SecondsToSamples(0.3);
  for (const char* name : {"C6", "E6", "G6"}) {
    canvas.Mix(Bell(Frequency(KeyOf(name)), 0.6, 1.0), chordAt, 0.22f);
  }
  // Sparkles rise then settle, a little off the grid so they glitter rather than tick.
  const std::array<const char*, 7> sparkles{"G6", "C7", "E7", "G7", "C8", "G7", "E7"};
  Noise jitter(7);
  for (std::size_t i = 0; i < sparkles.size(); ++i) {
    // The jitter shifts each start around an even 70 ms grid that runs from 0.33 s to 0.75 s,
    // while the gain below falls from 0.16 to 0.088.
    const double at = 0.33 + 0.07 * static_cast<double>(i) + 0.012 * jitter.Next();
    const auto gain = static_cast<float>(0.16 - 0.012 * static_cast<double>(i));
    canvas.Mix(Bell(Frequency(KeyOf(sparkles[i])), 0.05, 0.6), SecondsToSamples(at), gain);
  }
  return Finish(canvas, {0.55, 0.4, 0.3, 0.012});
}

Signal ShakeSwell() {
  constexpr double cSeconds = 0.55;
  const Envelope envelope{0.2, 10.0, 1.0, 0.3};
  const double gate = cSeconds - envelope.release;
  Canvas canvas(SecondsToSamples(cSeconds), false);
  // A reference, not a copy: the loop writes into the canvas itself, which Finish then processes.
  Signal& out = canvas.Samples();
  Oscillator fifthLow(Oscillator::Shape::Triangle);
  Oscillator fifthHigh(Oscillator::Shape::Triangle, 0.5);
  Noise noise(11);
  Filter air;
  const double low = Frequency(KeyOf("G5"));
  const double high = Frequency(KeyOf("D6"));
  const double glitter = Frequency(KeyOf("B7"));
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    // Rising a whole tone across the clip makes layered copies climb together.
    const double rise = Semitones(2.0 * t / cSeconds + 0.12 * SineCycles(5.5 * t));
    const double tones = 0.5 * fifthLow.Next(low * rise) + 0.35 * fifthHigh.Next(high * rise) +
                         0.12 * SineCycles(2.0 * high * rise * t + 0.3);
    // A fluttering high partial is the sparkle of the magic.
    const double sparkle = 0.07 * SineCycles(glitter * rise * t) * (0.5 + 0.5 * SineCycles(11.0 * t));
    // The noise band climbs an octave over the clip, from 3000 to 6000 Hz.
    const double sweep = 3000.0 * std::pow(2.0, t / cSeconds);
    const double breath = 0.08 * air.Process(noise.Next(), sweep, 6.0).band;
    out[n] = static_cast<float>((tones + sparkle + breath) * envelope.At(t, gate));
  }
  return Finish(canvas, {0.5, 0.5, 0.25, 0.01});
}

Signal TooEarlyWah() {
  Canvas canvas(SecondsToSamples(1.15), false);
  // The two short notes last 0.22 s and start 0.25 s apart, which leaves a 0.03 s gap after each.
  // The long one ends at 1.1 s, 0.05 s before the canvas does.
  canvas.Mix(Wah(Frequency(KeyOf("G4")), 0.22, false), 0, 0.8f);
  canvas.Mix(Wah(Frequency(KeyOf("F#4")), 0.22, false), SecondsToSamples(0.25), 0.8f);
  canvas.Mix(Wah(Frequency(KeyOf("F4")), 0.6, true), SecondsToSamples(0.5), 0.85f);
  return Finish(canvas, {0.4, 0.5, 0.18, 0.01});
}

Signal MenuJingle() {
  Canvas canvas(SecondsToSamples(0.5), false);
  canvas.Mix(Bell(Frequency(KeyOf("B6")), 0.1, 1.2), 0, 0.45f);
  canvas.Mix(Bell(Frequency(KeyOf("E7")), 0.12, 1.2), SecondsToSamples(0.07), 0.5f);
  for (std::uint32_t i = 0; i < 4; ++i) {
    // Four grains 28 ms apart, fading from 0.35 to 0.20; i + 1 gives each its own noise and
    // tuning.
    canvas.Mix(JingleGrain(i + 1), SecondsToSamples(0.028 * i), 0.35f - 0.05f * static_cast<float>(i));
  }
  return Finish(canvas, {0.45, 0.35, 0.2, 0.008});
}

Signal RoundSwish() {
  constexpr double cSeconds = 0.42;
  Canvas canvas(SecondsToSamples(cSeconds), false);
  Signal& out = canvas.Samples();
  const Envelope swell{0.15, 0.1, 0.0, 0.06};
  const Envelope toneShape{0.02, 0.12, 0.0, 0.05};
  Noise noise(5);
  Filter band;
  Oscillator tone(Oscillator::Shape::Triangle);
  const double from = Frequency(KeyOf("G4"));
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    // Sweeps from 500 to 6000 Hz in 0.3 s, then holds; without the min the band would go on rising
    // to the end of the clip.
    const double sweep = 500.0 * std::pow(12.0, std::min(t / 0.3, 1.0));
    const double swish = band.Process(noise.Next(), sweep, 3.0).band * swell.At(t, 0.3);
    const double glide = tone.Next(from * std::pow(2.0, std::min(t / 0.25, 1.0))) * toneShape.At(t, 0.25);
    // This assigns rather than adds, so the marimba must be mixed in after the loop or it would be
    // overwritten.
    out[n] = static_cast<float>(1.2 * swish + 0.35 * glide);
  }
  // Enters at 0.24 s, just before the glide from G4 arrives at this same G5 at 0.25 s.
  canvas.Mix(Marimba(Frequency(KeyOf("G5"))), SecondsToSamples(0.24), 0.35f);
  return Finish(canvas, {0.4, 0.4, 0.15, 0.01});
}

}  // namespace tov::synth
