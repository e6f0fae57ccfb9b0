/*
 * Fills a zeroed buffer sample by sample with a sine tone, filtered noise or a mix of the two, and
 * multiplies it by an Envelope evaluated at the sample's time. Oscillator phase, noise and filter
 * state are local to a call, so hits share nothing and equal arguments give equal samples. In each
 * voice the gate passed to At plus the envelope's release equals the buffer length, as in the
 * kick's 0.3 + 0.05 = 0.35 s; change them together, or the fade is cut off or followed by silence.
 */
#include "tools/synth/drums.h"

#include <cmath>

#include "tools/synth/envelope.h"
#include "tools/synth/filter.h"
#include "tools/synth/noise.h"
#include "tools/synth/oscillator.h"

namespace tov::synth {
namespace {

// The length must not be negative: the cast to std::size_t would turn a negative count into a huge
// one.
Signal Silence(double seconds) { return Signal(static_cast<std::size_t>(SecondsToSamples(seconds)), 0.0f); }

double TimeOf(std::size_t n) { return static_cast<double>(n) / cSampleRate; }

}  // namespace

Signal Kick() {
  const Envelope envelope{0.0015, 0.16, 0.0, 0.05};
  Signal out = Silence(0.35);
  double phase = 0.0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    // The pitch moves, so the phase has to be summed step by step; multiplying the current
    // frequency by t would bend the sweep. It starts at 160 Hz and is near 90 Hz after 40 ms.
    phase += (50.0 + 110.0 * std::exp(-t / 0.04)) / cSampleRate;
    out[n] = static_cast<float>(SineCycles(phase) * envelope.At(t, 0.3));
  }
  return out;
}

Signal Snare(std::uint32_t seed) {
  // The noise decays more slowly than the tone (0.09 s against 0.05 s), so the hit ends on its
  // rattle.
  const Envelope rattle{0.001, 0.09, 0.0, 0.04};
  const Envelope body{0.001, 0.05, 0.0, 0.04};
  Noise noise(seed);
  Filter filter;
  Signal out = Silence(0.3);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    const double hiss = filter.Process(noise.Next(), 1800.0, 0.8).band * rattle.At(t, 0.26);
    const double tone = SineCycles(190.0 * t) * body.At(t, 0.26);
    out[n] = static_cast<float>(1.1 * hiss + 0.5 * tone);
  }
  return out;
}

Signal HiHat(std::uint32_t seed) {
  const Envelope envelope{0.0008, 0.025, 0.0, 0.02};
  Noise noise(seed);
  Filter filter;
  Signal out = Silence(0.12);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    out[n] = static_cast<float>(0.9 * filter.Process(noise.Next(), 7500.0, 0.7).high * envelope.At(t, 0.1));
  }
  return out;
}

Signal Shaker(std::uint32_t seed) {
  const Envelope envelope{0.008, 0.03, 0.0, 0.02};
  Noise noise(seed);
  Filter filter;
  Signal out = Silence(0.1);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    out[n] = static_cast<float>(1.4 * filter.Process(noise.Next(), 6000.0, 1.2).band * envelope.At(t, 0.08));
  }
  return out;
}

Signal WoodBlock(double frequency) {
  const Envelope envelope{0.002, 0.035, 0.0, 0.03};
  Signal out = Silence(0.15);
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = TimeOf(n);
    // The overtone has its own 12 ms decay and is down to about 5% after 36 ms, leaving the plain
    // tone.
    const double tone = SineCycles(frequency * t) + 0.35 * SineCycles(2.71 * frequency * t) * std::exp(-t / 0.012);
    out[n] = static_cast<float>(0.8 * tone * envelope.At(t, 0.12));
  }
  return out;
}

}  // namespace tov::synth
