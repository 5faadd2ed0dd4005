/*
 * Checks the WAV encoding byte by byte, then the file written from it. The header test reads
 * multi-byte fields back through Le16 and Le32, which build them from single bytes, so the result
 * does not depend on the host's byte order. The file test compares against EncodeWav and so leaves
 * the layout itself to the header test.
 */
#include "host/wav_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pp::host {
namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened to unsigned first: promoted to plain int, a value of 0x80 or more
  // shifted by 24 would reach the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavWriterTest, HeaderAndSamples) {
  const std::vector<std::int16_t> samples = {0x1234, -2, 32767};
  const std::vector<std::uint8_t> b = EncodeWav(samples, 48000);
  // Fatal on a mismatch, because the checks below index fixed offsets. Three 16-bit samples follow
  // the 44 header bytes.
  ASSERT_EQ(b.size(), 44u + 6u);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own first 8 bytes: 50 - 8 = 42.
  EXPECT_EQ(Le32(b, 4), 36u + 6u);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Le32(b, 16), 16u);     // fmt chunk size
  EXPECT_EQ(Le16(b, 20), 1u);      // PCM
  EXPECT_EQ(Le16(b, 22), 1u);      // mono
  EXPECT_EQ(Le32(b, 24), 48000u);  // sample rate
  EXPECT_EQ(Le32(b, 28), 96000u);  // bytes per second
  EXPECT_EQ(Le16(b, 32), 2u);      // block align
  EXPECT_EQ(Le16(b, 34), 16u);     // bits per sample
  EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
  EXPECT_EQ(Le32(b, 40), 6u);
  const std::vector<std::uint8_t> data(b.begin() + 44, b.end());
  // Low byte first: -2 is 0xFFFE and comes out as FE FF.
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0x7F}));
}

TEST(WavWriterTest, WritesFileAndReportsFailure) {
  const std::filesystem::path dir = std::filesystem::path(PP_BINARY_DIR) / "wav_writer_test";
  std::filesystem::create_directories(dir);
  const std::vector<std::int16_t> samples = {1, 2, 3, 4};
  std::string error;
  ASSERT_TRUE(WriteWav(dir / "out.wav", samples, 48000, &error)) << error;
  std::ifstream in(dir / "out.wav", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, EncodeWav(samples, 48000));

  // Nothing here creates the "missing" directory, so the file cannot be opened.
  EXPECT_FALSE(WriteWav(dir / "missing" / "out.wav", samples, 48000, &error));
  EXPECT_NE(error.find("out.wav"), std::string::npos);
}

}  // namespace
}  // namespace pp::host
