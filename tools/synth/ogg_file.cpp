/*
 * Compresses a mono signal into an Ogg Vorbis stream held in memory, then hands it to the atomic
 * file writer. VorbisEncoder owns the library state, and its calls must come in order: headers
 * once, then the samples in chunks, then one empty chunk to finish. Samples become blocks, blocks
 * become packets and packets become pages, whose bytes are appended to the caller's vector.
 */
#include "tools/synth/ogg_file.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tools/synth/file_output.h"

namespace tov::synth {
namespace {

constexpr int cSerialNumber = 0x746f76;  // any fixed value: reproducible files
constexpr std::size_t cChunkSamples = 4096;

// The encoder's state, released in reverse order of creation whatever happens.
class VorbisEncoder {
 public:
  explicit VorbisEncoder(float quality) {
    vorbis_info_init(&info_);
    if (const int error = vorbis_encode_init_vbr(&info_, 1, cSampleRate, quality); error != 0) {
      // A destructor does not run when its constructor throws, so info_ is released here; none of
      // the other members has been set up yet.
      vorbis_info_clear(&info_);
      throw std::runtime_error("vorbis: the encoder refuses mono at " + std::to_string(cSampleRate) +
                               " Hz with quality " + std::to_string(quality) + " (error " + std::to_string(error) +
                               ")");
    }
    vorbis_comment_init(&comment_);
    vorbis_comment_add_tag(&comment_, "ENCODER", "tovenra_synth");
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, cSerialNumber);
  }
  ~VorbisEncoder() {
    // The block refers to the dsp state and that state to info_, so each is cleared before what it
    // points to.
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  // A copy would hold the same library pointers and free them a second time.
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  // The three header packets, each on a page of its own as decoders expect.
  void WriteHeaders(std::vector<std::uint8_t>& out) {
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // Flushing writes out pages even when they are not full, so the first audio packet starts on a
    // new page.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) Append(out, page);
  }

  // An empty span ends the stream.
  void Encode(const float* samples, std::size_t count, std::vector<std::uint8_t>& out) {
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
      for (std::size_t i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[i], -1.0f, 1.0f);
    }
    // A count of 0 tells the encoder that the input is over, so the loop below also drains what it
    // was holding back.
    vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
    // The encoder buffers its input, so one call may give no block, one or several. Each loop must
    // run until its source is empty before more samples are added.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) Append(out, page);
      }
    }
    // The loop above takes only pages that are ready, so the end of the stream has to push out a
    // last, partly filled one.
    if (count == 0) {
      ogg_page page;
      while (ogg_stream_flush(&stream_, &page) != 0) Append(out, page);
    }
  }

 private:
  // A page only points into memory owned by the stream, so its bytes are copied at once, before
  // another call can reuse that memory.
  static void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }

  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
};

}  // namespace

std::vector<std::uint8_t> EncodeOgg(const Signal& signal, float quality) {
  VorbisEncoder encoder(quality);
  std::vector<std::uint8_t> out;
  encoder.WriteHeaders(out);
  // 10000 samples go in as 4096, 4096 and 1808. An empty signal skips the loop and still gets its
  // headers and the closing call.
  for (std::size_t at = 0; at < signal.size(); at += cChunkSamples) {
    encoder.Encode(signal.data() + at, std::min(cChunkSamples, signal.size() - at), out);
  }
  encoder.Encode(nullptr, 0, out);
  return out;
}

// Encoding finishes before the file is touched, so an encoder error leaves an existing clip as it
// was.
void WriteOgg(const std::filesystem::path& path, const Signal& signal) { WriteFileAtomically(path, EncodeOgg(signal)); }

}  // namespace tov::synth
