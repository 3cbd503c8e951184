// RIFF/WAVE chunk walk: "fmt " gives the layout, "data" gives the frame count.
#include "platform/audio/wav_header.h"

#include <fstream>
#include <iterator>
#include <string>

namespace hb {
namespace {

// The format tags that parse_format accepts; every other tag is refused as not PCM.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Headers never come near this; it keeps a mislabelled huge file from being read whole.
constexpr std::uintmax_t kMaxWavBytes = 64u * 1024u * 1024u;

// Little-endian: the bytes 44 AC 00 00 give 0x0000AC44, which is 44100. Each byte goes through
// unsigned char first, since a signed char such as AC would otherwise fill the upper bits with
// ones. Nothing checks the range here; the caller must know that four bytes exist at this offset.
std::uint32_t u32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

[[noreturn]] void fail(std::string_view where, const std::string& what) {
  throw WavError(std::string(where) + ": not a usable WAV file: " + what);
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sample_rate = 0;
  int block_align = 0;
  int bits = 0;
};

// Reads the first 16 bytes of the chunk body; a longer chunk is accepted and the rest is skipped
// by the caller. The caller has already checked that the whole chunk lies inside the file, so the
// size test here is enough to make every read below valid.
Format parse_format(std::string_view b, std::size_t at, std::uint32_t size, std::string_view where) {
  if (size < 16) fail(where, "\"fmt \" chunk of " + std::to_string(size) + " bytes is too short (at byte " + std::to_string(at) + ")");
  Format f;
  f.tag = u16(b, at);
  f.channels = u16(b, at + 2);
  // A rate above the range of int turns negative in this cast and is then refused by the check for
  // rates of 0 or less.
  f.sample_rate = static_cast<int>(u32(b, at + 4));
  f.block_align = u16(b, at + 12);
  f.bits = u16(b, at + 14);
  if (f.tag != kFormatPcm && f.tag != kFormatExtensible)
    fail(where, "sample format " + std::to_string(f.tag) + " is not PCM");
  if (f.channels == 0) fail(where, "the format names 0 channels");
  if (f.sample_rate <= 0) fail(where, "the format names a sample rate of " + std::to_string(f.sample_rate));
  // Bits are rounded up to whole bytes: 2 channels of 16 bits need 2 * ((16 + 7) / 8) = 4 bytes,
  // and 12 bits also take 2 bytes per sample. Passing this test with at least one channel also
  // means block_align is not 0, which the divisions in parse_wav_header rely on.
  if (f.bits == 0 || f.block_align != f.channels * ((f.bits + 7) / 8))
    fail(where, "block size " + std::to_string(f.block_align) + " does not fit " + std::to_string(f.channels) +
                    " channels of " + std::to_string(f.bits) + " bits");
  return f;
}

}  // namespace

// Walks the chunks in file order and returns at the first "data" chunk, so whatever follows it is
// not looked at. The samples themselves are never read.
WavInfo parse_wav_header(std::string_view b, std::string_view where) {
  if (b.size() < 12) fail(where, "only " + std::to_string(b.size()) + " bytes, shorter than a RIFF header");
  if (b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") fail(where, "no RIFF/WAVE signature at the start");
  Format format;
  bool have_format = false;
  std::size_t at = 12;
  // A chunk header takes 8 bytes; fewer left over at the end are ignored. The condition also keeps
  // body within the file, so b.size() - body below cannot wrap round.
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint32_t size = u32(b, at + 4);
    const std::size_t body = at + 8;
    if (id == "data") {
      if (!have_format) fail(where, "\"data\" chunk before any \"fmt \" chunk (at byte " + std::to_string(at) + ")");
      // Compared by subtraction, because body + size could overflow where size_t has 32 bits.
      // "data" gets its own check ahead of the general one so that the message can give both byte
      // counts.
      if (size > b.size() - body)
        fail(where, "\"data\" chunk says " + std::to_string(size) + " bytes but the file holds " +
                        std::to_string(b.size() - body) + " after byte " + std::to_string(body) + " (truncated?)");
      if (size % static_cast<std::uint32_t>(format.block_align) != 0)
        fail(where, "\"data\" chunk of " + std::to_string(size) + " bytes is not a whole number of " +
                        std::to_string(format.block_align) + "-byte frames");
      if (size == 0) fail(where, "the \"data\" chunk holds no samples");
      // Frames are bytes divided by the block size: 176400 bytes of 4-byte frames are 44100
      // frames, one second at 44100 Hz.
      return WavInfo{format.channels, format.sample_rate, format.bits,
                     size / static_cast<std::uint32_t>(format.block_align)};
    }
    if (size > b.size() - body)
      fail(where, "chunk \"" + std::string(id) + "\" at byte " + std::to_string(at) + " runs past the end of the file");
    if (id == "fmt ") {
      format = parse_format(b, body, size, where);
      have_format = true;
    }
    // A 16-byte "fmt " chunk at 12 has its body at 20 and leads to 36; a 5-byte chunk at 36 has
    // its body at 44 and leads to 50, one pad byte included.
    at = body + size + (size & 1u);  // chunks are padded to an even length
  }
  fail(where, have_format ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

WavInfo read_wav_header(const std::filesystem::path& file) {
  std::error_code ec;
  // The size is asked for first, so the limit applies before any memory is reserved. The
  // error_code form lets a missing file end in a WavError instead of a filesystem_error.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw WavError(file.string() + ": cannot read: " + ec.message());
  if (size > kMaxWavBytes) throw WavError(file.string() + ": " + std::to_string(size) + " bytes is too large for a sound");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw WavError(file.string() + ": cannot open");
  // One block read: a character-by-character copy cost more than the rest of a scene's load.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // If the file shrank after its size was taken, only the bytes really read are kept. Such a short
  // read also leaves the stream failed, so the append below is skipped.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in) bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());  // it grew meanwhile
  return parse_wav_header(bytes, file.string());
}

}  // namespace hb
