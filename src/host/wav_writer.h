#pragma once
// WAV files of recorded speaker sound: RIFF, PCM, 16-bit, mono.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pp::host {

// The whole file's bytes: the 44-byte header, then the samples little-endian.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sample_rate_hz);
// Writes them to `path` as durable/output_file.h writes a run's output: a file whole, a FIFO or
// a device as it stands. On failure returns false and says why in *error (when not null).
bool WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sample_rate_hz, std::string* error);

}  // namespace pp::host
