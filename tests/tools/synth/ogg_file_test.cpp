// The browser bundle's clips: an Ogg file decodes through the game's own loader to the
// signal it was made from, sample for sample in length (the music's loop points are
// counted in samples) and close in value, and the same signal always gives the same bytes.
#include "tools/synth/ogg_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_decoders.h"

namespace tov::synth {
namespace {

// A bell-like tone with a decaying tail: the kind of sound the encoder must keep clean.
Signal Bell(int samples) {
  Signal s(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / cSampleRate;
    s[static_cast<std::size_t>(i)] = static_cast<float>(
        0.6 * std::exp(-3.0 * t) * (std::sin(2 * cPi * 660 * t) + 0.3 * std::sin(2 * cPi * 1320 * t)));
  }
  return s;
}

TEST(OggFile, DecodesToTheSameLengthAndCloseValues) {
  // Lengths that do and do not fall on the encoder's chunk and block boundaries.
  for (const int length : {1, 4096, 44100, 44100 + 1234}) {
    const Signal signal = Bell(length);
    const std::vector<std::uint8_t> bytes = EncodeOgg(signal);
    const auto decoded = audio_detail::DecodeVorbis(std::vector<unsigned char>(bytes.begin(), bytes.end()), "bell.ogg");
    ASSERT_EQ(decoded.channels, 1) << length;
    EXPECT_EQ(decoded.sampleRate, cSampleRate) << length;
    ASSERT_EQ(decoded.samples.size(), signal.size()) << "length " << length;
    double signalEnergy = 0.0, errorEnergy = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
      signalEnergy += static_cast<double>(signal[i]) * signal[i];
      const double error = static_cast<double>(decoded.samples[i]) - signal[i];
      errorEnergy += error * error;
    }
    if (length >= 4096) {
      EXPECT_GT(10.0 * std::log10(signalEnergy / errorEnergy), 25.0) << "SNR, length " << length;
    }
  }
}

TEST(OggFile, SameSignalSameBytesAndOutOfRangeSamplesAreClamped) {
  Signal loud = Bell(8000);
  EXPECT_EQ(EncodeOgg(loud), EncodeOgg(loud));
  for (float& sample : loud) sample *= 4.0f;
  const std::vector<std::uint8_t> bytes = EncodeOgg(loud);
  const auto decoded = audio_detail::DecodeVorbis(std::vector<unsigned char>(bytes.begin(), bytes.end()), "loud.ogg");
  float peak = 0.0f;
  for (const float sample : decoded.samples) peak = std::max(peak, std::abs(sample));
  EXPECT_LT(peak, 1.2f) << "the encoder was fed samples beyond full scale";
}

}  // namespace
}  // namespace tov::synth
