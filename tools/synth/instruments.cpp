/*
 * Renders each note in one pass: raw tones from SineCycles, sin or Oscillator, in some voices a
 * low-pass Filter, then the Envelope. The buffer lasts gate plus release, so the envelope closes
 * just as the samples run out. Oscillators and filters carry state from sample to sample and are
 * created afresh for each note, so notes do not affect one another. Frequencies must be above
 * zero, since Bell and Marimba divide by them.
 */
#include "tools/synth/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/synth/envelope.h"
#include "tools/synth/filter.h"
#include "tools/synth/oscillator.h"

namespace tov::synth {
namespace {

Signal Silence(double seconds) { return Signal(static_cast<std::size_t>(SecondsToSamples(seconds)), 0.0f); }

double TimeOf(std::size_t n) { return static_cast<double>(n) / cSampleRate; }

}  // namespace

Signal Bell(double frequency, double gate, double brightness) {
  // High bells ring shorter, as real ones do.
  const double ring = std::clamp(1.1 * std::pow(523.0 / frequency, 0.4), 0.35, 2.0);
  // With sustain 0 the bell keeps fading while the gate is open; a short gate cuts the ring and
  // leaves 0.25 s of release.
  const Envelope envelope{0.002, ring, 0.0, 0.25};
  // Keep the sidebands of high notes below Nyquist.
  const double index = brightness * std::min(1.0, 2000.0 / frequency);
  Signal out = Silence(gate + envelope.release);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    // The modulation depth falls from 2.55 times the index at the strike to 0.35 times it, so the
    // tone starts rich and settles close to a sine.
    const double modulation = index * (2.2 * std::exp(-t / 0.18) + 0.35) * SineCycles(3.5 * frequency * t);
    const double body = std::sin(2.0 * cPi * frequency * t + modulation);
    // A slightly sharp octave partial beats against the body for a living shimmer.
    const double octave = 0.22 * SineCycles(2.003 * frequency * t) * std::exp(-t / (0.5 * ring));
    out[n] = static_cast<float>(0.8 * (body + octave) * envelope.At(t, gate));
  }
  return out;
}

Signal Marimba(double frequency) {
  const double ring = std::clamp(0.45 * std::sqrt(262.0 / frequency), 0.12, 0.8);
  struct Mode {
    double ratio;
    double level;
    double decay;
  };
  const std::array<Mode, 3> modes{{{1.0, 1.0, ring}, {3.93, 0.3, 0.18 * ring}, {9.2, 0.08, 0.05 * ring}}};
  // Sustain 1 switches off the envelope's own decay. Each mode fades by its own exponential below,
  // and the envelope only smooths the two ends.
  const Envelope envelope{0.0012, 1e9, 1.0, 0.05};
  // Five time constants leave under 1% of the fundamental. Low notes hit the cap: at 262 Hz, 5 ×
  // 0.45 = 2.25 s becomes 1.5 s, and the release fades what is left.
  const double gate = std::min(5.0 * ring, 1.5);
  Signal out = Silence(gate + envelope.release);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    double sum = 0.0;
    for (const Mode& mode : modes) {
      // Leaves out modes too close to Nyquist, which could otherwise alias. At 44.1 kHz the limit
      // is 17640 Hz, so the 9.2 mode drops out for notes above about 1917 Hz.
      if (mode.ratio * frequency < 0.4 * cSampleRate) {
        sum += mode.level * std::exp(-t / mode.decay) * SineCycles(mode.ratio * frequency * t);
      }
    }
    out[n] = static_cast<float>(0.8 * sum * envelope.At(t, gate));
  }
  return out;
}

Signal Pluck(double frequency, double gate, double brightness) {
  const Envelope envelope{0.003, 0.3, 0.3, 0.12};
  Oscillator saw(Oscillator::Shape::Saw);
  Oscillator square(Oscillator::Shape::Square, 0.25);
  Filter filter;
  Signal out = Silence(gate + envelope.release);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    // The square runs 0.3% sharp, so the two waves drift slowly against each other.
    const float raw = 0.6f * saw.Next(frequency) + 0.4f * square.Next(frequency * 1.003);
    // At 440 Hz and brightness 1 the cutoff falls from 6128 Hz towards 1128 Hz; the part that
    // follows pitch keeps high notes from being muffled.
    const double cutoff = 1.2 * frequency + 600.0 + brightness * 5000.0 * std::exp(-t / 0.1);
    out[n] = static_cast<float>(0.7 * filter.Process(raw, cutoff, 0.8).low * envelope.At(t, gate));
  }
  return out;
}

Signal Pad(double frequency, double gate) {
  // A gate shorter than the 0.5 s attack never reaches full level: 0.25 s gets to half, and the
  // release starts from there.
  const Envelope envelope{0.5, 1.5, 0.75, 0.9};
  // Spread start phases keep the three saw edges from lining up at the start of the note.
  std::array<Oscillator, 3> saws{Oscillator(Oscillator::Shape::Saw, 0.0), Oscillator(Oscillator::Shape::Saw, 0.33),
                                 Oscillator(Oscillator::Shape::Saw, 0.67)};
  // Seven cents down and up: about 438.2 and 441.8 Hz around 440.
  const std::array<double, 3> detune{std::pow(2.0, -7.0 / 1200.0), 1.0, std::pow(2.0, 7.0 / 1200.0)};
  Filter first;
  Filter second;
  Signal out = Silence(gate + envelope.release);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    float raw = 0.0f;
    for (std::size_t i = 0; i < saws.size(); ++i) {
      raw += saws[i].Next(frequency * detune[i]) / 3.0f;
    }
    const double cutoff = 1100.0 + 450.0 * SineCycles(0.25 * t);
    // Two filters in series make the slope steeper. Each needs its own object, because Process
    // updates the state it holds.
    const float low = second.Process(first.Process(raw, cutoff, 0.6).low, cutoff, 0.6).low;
    out[n] = static_cast<float>(1.2 * low * envelope.At(t, gate));
  }
  return out;
}

Signal Bass(double frequency, double gate) {
  const Envelope envelope{0.004, 0.3, 0.55, 0.07};
  Oscillator saw(Oscillator::Shape::Saw);
  Filter filter;
  Signal out = Silence(gate + envelope.release);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    // At 55 Hz the cutoff drops from 1065 Hz towards 165 Hz, so the saw's upper harmonics are
    // heard mainly at the pluck.
    const double cutoff = 3.0 * frequency + 900.0 * std::exp(-t / 0.07);
    const double bite = filter.Process(saw.Next(frequency), cutoff, 1.0).low;
    out[n] = static_cast<float>((0.7 * SineCycles(frequency * t) + 0.45 * bite) * envelope.At(t, gate));
  }
  return out;
}

}  // namespace tov::synth
