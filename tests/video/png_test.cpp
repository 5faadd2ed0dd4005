/*
 * Writes small frames to PNG files in a folder under the build directory and reads them back,
 * checking both the pixels and how failures come back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/png_writer.h"

namespace pp::test {
namespace {

class PngTest : public ::testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const {
    return std::filesystem::path(PP_BINARY_DIR) / "test_video_png" / name;
  }
  void SetUp() override { std::filesystem::create_directories(Path("")); }
};

TEST_F(PngTest, RoundTripKeepsEveryChannelOfEveryPixel) {
  // All 18 channel bytes differ and width is not height, so swapped channels, pixels or dimensions
  // would show.
  host::Frame frame{3, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x0A0B0C}};
  std::string error;
  ASSERT_TRUE(host::WritePng(Path("round_trip.png"), frame, &error)) << error;
  const std::optional<host::Frame> back = host::ReadPng(Path("round_trip.png"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgb, frame.rgb);
}

TEST_F(PngTest, FailuresAreReportedNotThrown) {
  std::string error;
  // 4 x 4 needs 16 pixels, but the frame holds one.
  EXPECT_FALSE(host::WritePng(Path("short.png"), host::Frame{4, 4, {0x123456}}, &error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the first failure's message cannot satisfy the next check.
  error.clear();
  EXPECT_FALSE(host::WritePng(Path("no_such_dir") / "x.png", host::Frame{1, 1, {0}}, &error));
  EXPECT_FALSE(error.empty());

  // The temporary stream closes at the end of this statement, so the text is on file before
  // ReadPng opens it.
  std::ofstream(Path("not_a.png")) << "plain text, no PNG signature";
  EXPECT_FALSE(host::ReadPng(Path("not_a.png")).has_value());
  EXPECT_FALSE(host::ReadPng(Path("missing.png")).has_value());
}

}  // namespace
}  // namespace pp::test
