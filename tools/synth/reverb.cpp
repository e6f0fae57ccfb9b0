#include "tools/synth/reverb.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace tov::synth {
namespace {

// Mutually prime delays (in samples at 44.1 kHz) keep the echoes from piling up on one pitch.
constexpr std::array<std::size_t, 8> cCombDelays{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> cAllPassDelays{556, 441, 341, 225};
constexpr float cInputGain = 0.05f;
// Seconds a tail is given to die away before a loop's steady state is taken.
constexpr double cTailSeconds = 6.0;

class Comb {
 public:
  explicit Comb(std::size_t delay) : buffer(delay, 0.0f) {}

  float Process(float input, float feedback, float damping) {
    const float output = buffer[index];
    lowPassed = output * (1.0f - damping) + lowPassed * damping;
    buffer[index] = input + lowPassed * feedback;
    index = (index + 1) % buffer.size();
    return output;
  }

 private:
  std::vector<float> buffer;
  std::size_t index = 0;
  float lowPassed = 0.0f;
};

class AllPass {
 public:
  explicit AllPass(std::size_t delay) : buffer(delay, 0.0f) {}

  float Process(float input) {
    const float delayed = buffer[index];
    buffer[index] = input + delayed * 0.5f;
    index = (index + 1) % buffer.size();
    return delayed - input;
  }

 private:
  std::vector<float> buffer;
  std::size_t index = 0;
};

}  // namespace

void AddReverb(Signal& signal, const ReverbSettings& settings, bool loops) {
  if (signal.empty()) {
    return;
  }
  std::vector<Comb> combs(cCombDelays.begin(), cCombDelays.end());
  std::vector<AllPass> allPasses(cAllPassDelays.begin(), cAllPassDelays.end());
  const auto feedback = static_cast<float>(0.7 + 0.28 * settings.roomSize);
  const auto damping = static_cast<float>(settings.damping);
  const std::size_t preDelay = static_cast<std::size_t>(SecondsToSamples(settings.preDelay));

  const std::size_t length = signal.size();
  // A loop is fed round and round until the tail of earlier periods has settled; only the
  // last period is kept.
  const std::size_t periods =
      loops ? 1 + static_cast<std::size_t>(std::ceil(cTailSeconds * cSampleRate / static_cast<double>(length))) : 1;
  const std::size_t total = periods * length;
  Signal wet(length, 0.0f);
  for (std::size_t n = 0; n < total; ++n) {
    float input = 0.0f;
    if (loops) {
      input = signal[(n + total - preDelay % length) % length];
    } else if (n >= preDelay) {
      input = signal[n - preDelay];
    }
    float sum = 0.0f;
    for (Comb& comb : combs) {
      sum += comb.Process(input * cInputGain, feedback, damping);
    }
    for (AllPass& allPass : allPasses) {
      sum = allPass.Process(sum);
    }
    if (n + length >= total) {
      wet[n % length] = sum;
    }
  }
  const auto level = static_cast<float>(settings.wet);
  for (std::size_t n = 0; n < length; ++n) {
    signal[n] += level * wet[n];
  }
}

}  // namespace tov::synth
