// Tiny WAV files built byte by byte, so a test can make exactly the header it needs.
#pragma once

#include <cstdint>
#include <string>

namespace hb::test {

// Builds WAV bytes in a string from the inside out: the put functions append little-endian
// numbers, chunk wraps a body with its id and size, and riff wraps the joined chunks. Nothing
// checks that the values agree, so tests can also make broken headers.
inline void put16(std::string& b, std::uint16_t v) {
  b += static_cast<char>(v & 0xff);
  b += static_cast<char>(v >> 8);
}
inline void put32(std::string& b, std::uint32_t v) {
  put16(b, static_cast<std::uint16_t>(v & 0xffff));
  put16(b, static_cast<std::uint16_t>(v >> 16));
}
inline std::string chunk(const std::string& id, const std::string& body) {
  std::string b = id;
  put32(b, static_cast<std::uint32_t>(body.size()));
  b += body;
  // Chunks start on even offsets; the pad byte is not counted in the size written above.
  if (body.size() % 2) b += '\0';
  return b;
}
inline std::string fmt_body(std::uint16_t tag, int channels, int rate, int bits) {
  std::string b;
  // Bytes in one frame across all channels: 2 channels of 16 bits give 4.
  const int block = channels * (bits / 8);
  put16(b, tag);
  put16(b, static_cast<std::uint16_t>(channels));
  put32(b, static_cast<std::uint32_t>(rate));
  put32(b, static_cast<std::uint32_t>(rate * block));
  put16(b, static_cast<std::uint16_t>(block));
  put16(b, static_cast<std::uint16_t>(bits));
  return b;
}
inline std::string riff(const std::string& chunks) {
  std::string b = "RIFF";
  // The size counts "WAVE" and the chunks, but not the 8 bytes before them.
  put32(b, static_cast<std::uint32_t>(4 + chunks.size()));
  return b + "WAVE" + chunks;
}
// A plain PCM file of `frames` silent frames.
inline std::string wav(int frames, int rate = 22050, int channels = 1, int bits = 16) {
  return riff(chunk("fmt ", fmt_body(1, channels, rate, bits)) +
              chunk("data", std::string(static_cast<std::size_t>(frames * channels * bits / 8), '\0')));
}

}  // namespace hb::test
