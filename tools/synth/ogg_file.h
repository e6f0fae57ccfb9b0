// Ogg Vorbis files: the compressed form of the clips for the browser bundle, where the
// download is what a player waits for. The game's loader reads them as it reads WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/signal.h"

namespace tov::synth {

// Variable bit rate quality, -0.1 to 1. 0 is about 65 kbit/s for mono and cuts above about
// 15 kHz, where the music holds less than a hundred-thousandth of its energy; the loops
// decode to their exact length with the same seam as at 0.4. -0.1 saves another third but
// smears the bells' attacks.
inline constexpr float cOggQuality = 0.0f;

// The whole file, mono at cSampleRate. The stream's serial number is fixed, so the same
// signal always gives the same bytes. Samples are clamped to [-1, 1]. Throws
// std::runtime_error when the encoder refuses its settings.
std::vector<std::uint8_t> EncodeOgg(const Signal& signal, float quality = cOggQuality);

// Writes EncodeOgg(signal) to `path` whole or not at all. Throws std::runtime_error.
void WriteOgg(const std::filesystem::path& path, const Signal& signal);

}  // namespace tov::synth
