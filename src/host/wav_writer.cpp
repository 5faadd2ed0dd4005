/*
 * Lays out a mono 16-bit WAV image in memory, then hands it to an output file in a single write.
 * The Put helpers append to one growing vector, so the order of calls in EncodeWav is the file's
 * layout.
 */
#include "host/wav_writer.h"

#include <memory>

#include "durable/output_file.h"

namespace pp::host {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Low half first keeps the whole value little-endian: 96000 (0x17700) goes out as 00 77 01 00.
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Taking an array of five admits four-letter literals, whose closing zero is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sample_rate_hz) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto rate = static_cast<std::uint32_t>(sample_rate_hz);
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples.
  Put32(out, 36 + data_bytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, kChannels);
  Put32(out, rate);
  Put32(out, rate * kChannels * kBytesPerSample);
  Put16(out, kChannels * kBytesPerSample);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, data_bytes);
  // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored FE FF.
  for (const std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sample_rate_hz, std::string* error) {
  std::string why;
  std::unique_ptr<durable::OutputFile> file = durable::OutputFile::Open(path, &why);
  // Finish runs only once the open and the write have succeeded.
  if (file != nullptr && file->Write(EncodeWav(samples, sample_rate_hz)) && file->Finish(&why)) {
    return true;
  }
  if (error != nullptr) *error = "cannot write " + path.string() + ": " + why;
  return false;
}

}  // namespace pp::host
