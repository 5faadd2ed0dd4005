/*
 * Checks the PNG writer by writing frames to files and reading them back with ReadPng, comparing
 * sizes and pixels. It also looks at the header bytes to see which pixel format was chosen, writes
 * similar images in a row to catch stale output, and makes both writer and reader fail. The files
 * stay in a folder under the build directory that is not emptied between runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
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
  // All 18 channel bytes differ, so a swapped channel or pixel cannot go unnoticed.
  host::Frame frame{3, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x0A0B0C}};
  std::string error;
  ASSERT_TRUE(host::WritePng(Path("round_trip.png"), frame, &error)) << error;
  const std::optional<host::Frame> back = host::ReadPng(Path("round_trip.png"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgb, frame.rgb);
}

// A frame of `width` x 3 whose pixels cycle through `colours` distinct colours, in an order that
// puts every colour next to every other, so a swapped index or a shifted nibble shows.
host::Frame Cycling(int width, int colours) {
  host::Frame frame{width, 3, {}};
  for (int i = 0; i < width * 3; ++i) {
    // The i / width term moves each row on by one colour, so rows differ even when the width is a
    // multiple of the number of colours.
    const auto c = static_cast<std::uint32_t>((i * 7 + i / width) % colours);
    // Distinct for distinct c: red is its low byte, green the rest.
    frame.rgb.push_back((c & 0xFF) << 16 | (c >> 8) << 8 | ((c * 37) & 0xFF));
  }
  return frame;
}

TEST_F(PngTest, FewColoursArePaletteImagesOfTheSmallestDepthWithEveryPixelKept) {
  // The cases sit at the limits of each depth: 2 colours fit 1 bit, 4 fit 2, 5 to 16 need 4, and
  // 17 to 256 need 8. With 257 a palette no longer suffices and the file turns to RGB.
  struct Case {
    int width;
    int colours;
    int bit_depth;    // as the file's header says
    int colour_type;  // 3: palette, 2: RGB
  };
  // Odd widths leave a part-filled last byte in each row.
  const Case cases[] = {{9, 2, 1, 3}, {7, 4, 2, 3},   {5, 16, 4, 3},    {641, 16, 4, 3},
                        {3, 5, 4, 3}, {17, 17, 8, 3}, {300, 256, 8, 3}, {300, 257, 8, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.colours) + " colours");
    // The colour count is an upper limit: 5 x 3 pixels cannot show all 16 colours, but they show
    // more than 4, so the depth is still 4.
    const host::Frame frame = Cycling(c.width, c.colours);
    std::string error;
    ASSERT_TRUE(host::WritePng(Path("palette.png"), frame, &error)) << error;
    std::ifstream file(Path("palette.png"), std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type, 4 bytes
    // each, then width and height, 4 bytes each. That puts the bit depth at offset 24 and the
    // colour type at 25.
    std::string head(26, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head[24], c.bit_depth);
    EXPECT_EQ(head[25], c.colour_type);
    const std::optional<host::Frame> back = host::ReadPng(Path("palette.png"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, frame.width);
    EXPECT_EQ(back->rgb, frame.rgb);
  }
}

TEST_F(PngTest, ARepeatedFrameGivesTheSameFileAndAChangeInAnyPartIsWritten) {
  // The encoder keeps the last image's bytes; a frame differing in its pixels, its palette or
  // its size must not be given them.
  const host::PackedFrame base{.width = 4,
                               .height = 2,
                               .bits = 4,
                               .palette = {0x000000, 0xFF0000},
                               .rows = {0x01, 0x10, 0x11, 0x00}};
  host::PackedFrame pixel = base;
  pixel.rows[3] = 0x01;
  host::PackedFrame colour = base;
  colour.palette[1] = 0x00FF00;
  const host::PackedFrame taller{.width = 4,
                                 .height = 4,
                                 .bits = 4,
                                 .palette = base.palette,
                                 .rows = {0x01, 0x10, 0x11, 0x00, 0x01, 0x10, 0x11, 0x00}};
  // The order matters: base twice is the repeat, and base after pixel must not get pixel's bytes.
  // The taller frame has base's width and palette and its rows twice over, so it begins with the
  // same data.
  const host::PackedFrame* const frames[] = {&base, &base, &pixel, &base, &colour, &taller};
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i);
    const host::PackedFrame& f = *frames[i];
    const std::filesystem::path path = Path("repeat" + std::to_string(i) + ".png");
    std::string error;
    ASSERT_TRUE(host::WritePng(path, f, &error)) << error;
    const std::optional<host::Frame> back = host::ReadPng(path);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->width, f.width);
    ASSERT_EQ(back->height, f.height);
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        // Four pixels of 4 bits take 2 bytes a row, with the left pixel in the high half. Row 0 of
        // base, 0x01 0x10, gives indices 0, 1, 1, 0.
        const std::uint8_t byte = f.rows[static_cast<std::size_t>(y * 2 + x / 2)];
        const int index = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
        EXPECT_EQ(back->rgb[static_cast<std::size_t>(y * f.width + x)], f.palette[index]);
      }
    }
  }
}

TEST_F(PngTest, FailuresAreReportedNotThrown) {
  std::string error;
  // A 4 x 4 frame needs 16 pixels and this one has a single one.
  EXPECT_FALSE(host::WritePng(Path("short.png"), host::Frame{4, 4, {0x123456}}, &error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the first message cannot pass for the second.
  error.clear();
  EXPECT_FALSE(host::WritePng(Path("no_such_dir") / "x.png", host::Frame{1, 1, {0}}, &error));
  EXPECT_FALSE(error.empty());

  // The temporary stream closes at the end of this statement, so the text is on disk before
  // ReadPng opens the file.
  std::ofstream(Path("not_a.png")) << "plain text, no PNG signature";
  EXPECT_FALSE(host::ReadPng(Path("not_a.png")).has_value());
  // No test may write a file of this name, as it would still be there on the next run.
  EXPECT_FALSE(host::ReadPng(Path("missing.png")).has_value());
}

}  // namespace
}  // namespace pp::test
