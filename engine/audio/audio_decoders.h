// The file decoders behind AudioClip (internal to engine/audio).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace tov::audio_detail {

struct DecodedAudio {
  int channels = 0;  // 1 or 2
  int sampleRate = 0;
  std::vector<float> samples;  // interleaved, in -1..1
};

// What a clip may be. A clip decoded whole is held in memory, so its length is capped: five
// minutes is ten times the game's longest music, and some 100 MB at the highest rate. A
// streamed clip holds only its file and a small window, so it may last far longer; its cap
// only keeps a file's claim of its own length within what a player could sit through.
constexpr int cMinSampleRate = 1000;
constexpr int cMaxSampleRate = 96000;
constexpr std::size_t cMaxClipSeconds = 300;
constexpr std::size_t cMaxStreamedSeconds = 3600;

// Why a stream of this rate and these channels cannot be a clip, or "".
std::string StreamProblem(long long sampleRate, long long channels);

// Each throws AssetError naming `file` and the problem.
DecodedAudio DecodeWav(const std::vector<unsigned char>& bytes, const std::string& file);
DecodedAudio DecodeVorbis(const std::vector<unsigned char>& bytes, const std::string& file);

// What a file's headers say without decoding any sound: its rate, the channels a clip
// keeps (1 or 2) and its length in frames.
struct ClipShape {
  int channels = 0;
  int sampleRate = 0;
  std::size_t frames = 0;
  // Whether the length can be believed before decoding.
  bool lengthTrusted = false;
};

// Everything DecodeWav checks, without converting a sample; the length is always trusted.
ClipShape ProbeWav(const std::vector<unsigned char>& bytes, const std::string& file);
// The length of an Ogg Vorbis file is the granule position of its last whole page, trusted
// only where no page claims more sound than its packets can hold (a damaged or crafted page
// can claim hours) and some whole page holds sound; a truncated file counts its whole
// pages. Throws AssetError naming `file` when the headers are missing or out of range.
ClipShape ProbeVorbis(const std::vector<unsigned char>& bytes, const std::string& file);

// Decodes a file a little at a time, for a clip that is streamed. What it needs is
// allocated when it is made; reading and seeking allocate nothing. The bytes it reads must
// outlive it and have passed the format's probe.
class StreamDecoder {
 public:
  virtual ~StreamDecoder() = default;
  // Decodes up to `frames` frames into `interleaved` (the clip's channels a frame,
  // non-finite values made 0, clamped to -1..1); fewer only at the end of the stream or
  // where it is damaged, 0 when nothing more can be decoded.
  virtual std::size_t Read(float* interleaved, std::size_t frames) = 0;
  // The next Read starts at `frame`; false when the stream cannot get there.
  virtual bool Seek(std::size_t frame) = 0;
  // Why the stream stopped decoding, or "" (the end, or nothing went wrong).
  const std::string& Problem() const { return problem_; }

 protected:
  std::string problem_;
};

// A WAV file's samples, converted as they are read.
std::unique_ptr<StreamDecoder> StreamWav(const std::vector<unsigned char>& bytes);

// Ogg Vorbis. The file's headers are parsed at the first read or seek, inside memory set
// aside when the decoder is made (so a sound that starts in the first frame, before any
// output takes sound, costs no parsing).
class VorbisStream final : public StreamDecoder {
 public:
  VorbisStream(const std::vector<unsigned char>& bytes, int channels);
  ~VorbisStream() override;
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  std::size_t Read(float* interleaved, std::size_t frames) override;
  bool Seek(std::size_t frame) override;

 private:
  bool Opened();

  const std::vector<unsigned char>& bytes_;
  int channels_;
  std::vector<char> arena_;
  stb_vorbis* vorbis_ = nullptr;
};

}  // namespace tov::audio_detail
