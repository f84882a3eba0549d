/*
 * Encodes float audio to an Ogg Vorbis file with libvorbis and decodes such a file back to 16-bit
 * samples. Writing is a pipeline: chunks of samples enter the analysis state, the blocks it yields
 * become packets, and the packets are gathered into pages that go to the file. The three header
 * packets must precede the audio, and the library objects are cleared in the reverse of the order
 * in which they were set up.
 */
#include "Ogg.hpp"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace soundgen {

namespace {

constexpr int kRate = 44100;
constexpr int kSerial = 0x56535431;  // a fixed stream number: the same recipe gives the same file

void writePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

void writeOgg(const std::filesystem::path& file, const Audio& audio, float quality) {
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, audio.channels, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error(file.string() + ": the Vorbis encoder refused the settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "vestora_soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kSerial);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) writePage(out, page);  // the audio starts on a page of its own

  const size_t frames = audio.frames();
  constexpr size_t kChunk = 4096;
  bool ended = false;
  for (size_t at = 0; !ended;) {
    const size_t n = std::min(kChunk, frames - at);
    // Reporting 0 samples makes the encoder release its last blocks with the end flag set. With
    // 10000 frames the passes take 4096, 4096, 1808 and then 0.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);  // the end of the stream
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      // Splits interleaved samples into one plane per channel: in stereo, frame 5 comes from
      // samples 10 and 11.
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < audio.channels; ++c) buffer[c][i] = audio.samples[(at + i) * audio.channels + c];
      vorbis_analysis_wrote(&vd, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          writePage(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // Ends the loop even when no page carried the end flag; the flush below writes what the stream
    // still holds.
    if (n == 0) ended = true;
  }
  while (ogg_stream_flush(&os, &page)) writePage(out, page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

Pcm readOgg(const std::filesystem::path& file) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) throw std::runtime_error(file.string() + ": not an Ogg Vorbis file");
  const vorbis_info* vi = ov_info(&vf, -1);
  Pcm pcm;
  pcm.channels = vi->channels;
  pcm.rate = int(vi->rate);
  pcm.bits = 16;
  char buffer[16384];
  int section = 0;
  for (;;) {
    // Asks for little-endian, 2-byte, signed samples. The result counts bytes and may be far less
    // than the buffer holds, so reading goes on until it is 0.
    long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      // OggVorbis_File has no destructor, so it is released by hand before the throw.
      ov_clear(&vf);
      throw std::runtime_error(file.string() + ": damaged Vorbis data");
    }
    const auto* s = reinterpret_cast<const int16_t*>(buffer);
    pcm.samples.insert(pcm.samples.end(), s, s + got / 2);
  }
  ov_clear(&vf);
  return pcm;
}

}  // namespace soundgen
