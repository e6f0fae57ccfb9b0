// WAV files: what the synthesiser leaves for the game, 44.1 kHz 16-bit PCM mono, the form
// every audio loader reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/signal.h"

namespace tov::synth {

// The whole file: RIFF header, "fmt " and "data" chunks. Samples are clamped to [-1, 1]
// and rounded to 16 bits.
std::vector<std::uint8_t> EncodeWav(const Signal& signal);

// Writes EncodeWav(signal) to `path` by way of a temporary file renamed into place, so an
// interrupted build never leaves a half-written clip. Throws std::runtime_error.
void WriteWav(const std::filesystem::path& path, const Signal& signal);

}  // namespace tov::synth
