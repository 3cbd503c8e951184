// Reads the header of a PCM WAV file: enough to know a sound's exact length without decoding
// it. Broken files are refused with the file and what is wrong, never guessed at.
// May touch: the file system (read only).
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace hb {

struct WavError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct WavInfo {
  int channels = 0;
  int sample_rate = 0;
  int bits_per_sample = 0;
  std::uint64_t frames = 0;  // samples per channel

  double seconds() const { return static_cast<double>(frames) / sample_rate; }
};

// `where` names the bytes in messages (usually the file's path).
WavInfo parse_wav_header(std::string_view bytes, std::string_view where);
WavInfo read_wav_header(const std::filesystem::path& file);

}  // namespace hb
