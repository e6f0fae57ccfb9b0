// The OpenAL backend (desktop, and the browser through Emscripten's OpenAL over Web Audio).
//
// The game mixes every source itself (AudioMixer) and streams that one stereo 16-bit mix
// through a single OpenAL source's buffer queue, rather than giving each AudioSource an
// OpenAL source whose state would be read back every frame: positions, ends, loops, mute
// and volume clamping then come from the same code as on the silent device, so scripted
// play matches what is heard on either backend; a looping clip wraps sample-exactly inside
// the mix; and mixing on the frame thread needs no audio thread and no lock. The price is
// latency: sound is queued about cQueueSeconds ahead of the speaker.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"

namespace tov {
namespace {

constexpr std::size_t cBlockFrames = 512;
constexpr std::size_t cBufferCount = 16;
// Enough to cover a frame at 30 per second with room for jitter; less would click at
// every late frame, more would delay every sound.
constexpr double cQueueSeconds = 0.08;
// With the queue full and nothing played for this long the output is taken to be stalled
// (a browser before its first tap, a lost device) and positions follow the game clock.
constexpr double cStallSeconds = 0.25;
constexpr int cFallbackRate = 48000;

class OpenAlDevice final : public AudioDevice {
 public:
  // nullptr with `why` set when OpenAL gives no working output.
  static std::unique_ptr<OpenAlDevice> Open(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
      why = "OpenAL opened no output device";
      return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      why = "OpenAL made no context on \"" + DeviceName(device) + "\"";
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      return nullptr;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    std::unique_ptr<OpenAlDevice> opened(new OpenAlDevice(device, context, rate > 0 ? rate : cFallbackRate));
    alGetError();
    alGenSources(1, &opened->source_);
    if (alGetError() != AL_NO_ERROR) {
      opened->source_ = 0;
      why = "OpenAL made no source";
      return nullptr;
    }
    alGenBuffers(static_cast<ALsizei>(cBufferCount), opened->buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
      opened->buffers_.fill(0);
      why = "OpenAL made no buffers";
      return nullptr;
    }
    opened->free_ = opened->buffers_;
    opened->freeCount_ = cBufferCount;
    Log::Info("audio: OpenAL on \"" + DeviceName(device) + "\" at " + std::to_string(opened->mixer_.OutputRate()) +
              " Hz");
    return opened;
  }

  ~OpenAlDevice() override {
    if (source_) {
      alSourceStop(source_);
      alSourcei(source_, AL_BUFFER, 0);  // unqueues everything, so every buffer can go
      alDeleteSources(1, &source_);
      alDeleteBuffers(static_cast<ALsizei>(cBufferCount), buffers_.data());
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string_view Name() const override { return "openal"; }

  void Update(AudioSourceList& sources, double deltaSeconds) override {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    if (processed > 0) stalledSeconds_ = 0.0;
    for (; processed > 0; --processed) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      free_[freeCount_++] = buffer;
    }
    const std::size_t wanted = std::min(
        cBufferCount,
        static_cast<std::size_t>(std::ceil(cQueueSeconds * mixer_.OutputRate() / static_cast<double>(cBlockFrames))));
    if (cBufferCount - freeCount_ >= wanted) {
      stalledSeconds_ += deltaSeconds;
      if (stalledSeconds_ > cStallSeconds) AudioMixer::Advance(sources, deltaSeconds);
      return;
    }
    while (cBufferCount - freeCount_ < wanted) QueueBlock(sources, free_[--freeCount_]);
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // Not playing at the start, and after an underrun (a frame longer than the queue).
    if (state != AL_PLAYING) alSourcePlay(source_);
  }

 private:
  OpenAlDevice(ALCdevice* device, ALCcontext* context, int rate)
      : device_(device),
        context_(context),
        mixer_(rate),
        mix_(cBlockFrames * AudioMixer::cChannels),
        pcm_(cBlockFrames * AudioMixer::cChannels) {}

  static std::string DeviceName(ALCdevice* device) {
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? name : "?";
  }

  void QueueBlock(AudioSourceList& sources, ALuint buffer) {
    mixer_.Mix(sources, mix_.data(), cBlockFrames);
    // Sources that together exceed full scale are clipped here, the one place they meet.
    std::transform(mix_.begin(), mix_.end(), pcm_.begin(), [](float s) {
      return static_cast<std::int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)),
                 mixer_.OutputRate());
    alSourceQueueBuffers(source_, 1, &buffer);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  ALuint source_ = 0;
  AudioMixer mixer_;
  std::array<ALuint, cBufferCount> buffers_{};
  std::array<ALuint, cBufferCount> free_{};  // buffers not queued: the first freeCount_
  std::size_t freeCount_ = 0;
  double stalledSeconds_ = 0.0;
  std::vector<float> mix_;
  std::vector<std::int16_t> pcm_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSystemAudioDevice() {
  std::string why;
  if (auto device = OpenAlDevice::Open(why)) return device;
  Log::Warning("audio: no device (" + why + "); the game plays silently");
  return CreateSilentAudioDevice();
}

}  // namespace tov
