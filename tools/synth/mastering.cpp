/*
 * Measures a signal's loudness and peak in decibels and changes its samples in place to remove an
 * offset, fade the edges or set the level. Normalise rests on both measurements. RemoveDc belongs
 * before FadeEdges, because subtracting a mean afterwards would move the faded ends off zero.
 */
#include "tools/synth/mastering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tov::synth {
namespace {

constexpr std::size_t cBlock = 2205;  // 50 ms
constexpr double cGateDb = 20.0;

double ToDb(double amplitude) {
  return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

}  // namespace

double GatedRmsDb(const Signal& signal) {
  std::vector<double> blocks;
  for (std::size_t start = 0; start < signal.size(); start += cBlock) {
    const std::size_t end = std::min(start + cBlock, signal.size());
    double sum = 0.0;
    for (std::size_t n = start; n < end; ++n) {
      sum += static_cast<double>(signal[n]) * signal[n];
    }
    // A short last block is divided by its own length, so it is not measured as quieter than it
    // is.
    blocks.push_back(sum / static_cast<double>(end - start));
  }
  if (blocks.empty()) {
    return ToDb(0.0);
  }
  // Blocks hold mean squares, so decibels are divided by 10, not 20: a 20 dB gate keeps blocks
  // with at least 1/100 of the loudest one's power. The loudest always passes, so the count below
  // is never zero, even for silence.
  const double gate = *std::max_element(blocks.begin(), blocks.end()) * std::pow(10.0, -cGateDb / 10.0);
  double kept = 0.0;
  std::size_t count = 0;
  for (double block : blocks) {
    if (block >= gate) {
      kept += block;
      ++count;
    }
  }
  return ToDb(std::sqrt(kept / static_cast<double>(count)));
}

double PeakDb(const Signal& signal) {
  float peak = 0.0f;
  for (float sample : signal) {
    peak = std::max(peak, std::abs(sample));
  }
  return ToDb(peak);
}

void RemoveDc(Signal& signal) {
  if (signal.empty()) {
    return;
  }
  // The 0.0 start value makes the sum run in double; 0.0f would add up rounding errors over a long
  // clip.
  const double mean = std::accumulate(signal.begin(), signal.end(), 0.0) / static_cast<double>(signal.size());
  for (float& sample : signal) {
    sample = static_cast<float>(sample - mean);
  }
}

void FadeEdges(Signal& signal, double fadeIn, double fadeOut) {
  const auto length = static_cast<std::int64_t>(signal.size());
  const auto fade = [&](std::int64_t fromEdge, std::int64_t span) {
    return 0.5 - 0.5 * std::cos(cPi * static_cast<double>(fromEdge) / static_cast<double>(span));
  };
  // A fade longer than the signal is shortened to fit it. Where the two fades overlap, their gains
  // multiply.
  const std::int64_t in = std::min(SecondsToSamples(fadeIn), length);
  const std::int64_t out = std::min(SecondsToSamples(fadeOut), length);
  for (std::int64_t n = 0; n < in; ++n) {
    signal[static_cast<std::size_t>(n)] *= static_cast<float>(fade(n, in));
  }
  for (std::int64_t n = 0; n < out; ++n) {
    signal[static_cast<std::size_t>(length - 1 - n)] *= static_cast<float>(fade(n, out));
  }
}

void Normalise(Signal& signal, double targetDb, double ceilingDb) {
  const double loudness = GatedRmsDb(signal);
  // Silent or empty input measures minus infinity and would ask for an infinite gain, so it is
  // left as it is.
  if (!std::isfinite(loudness)) {
    return;
  }
  // The smaller gain wins. With target -20, loudness -26, ceiling -1 and peak -4, loudness asks
  // for 6 dB but the peak allows 3, so the gain is 3 dB, or about 1.41.
  const double gainDb = std::min(targetDb - loudness, ceilingDb - PeakDb(signal));
  const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
  for (float& sample : signal) {
    sample *= gain;
  }
}

}  // namespace tov::synth
