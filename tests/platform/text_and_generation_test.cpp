#include <gtest/gtest.h>

#include <cstdint>

#include "video_rig.h"

namespace pp::test {
namespace {

struct TextCase {
  AdapterKind kind;
  std::uint16_t segment;
  int cell_width;
  int cell_height;
  int glyph_top;  // the glyph's first line within its cell
};

// 'H' in attribute 1Eh (yellow on blue) at row 2, column 3. The glyph's top row is XX...XX.,
// so its pixels 0 and 5 are ink and 2 is background; row 3 is the bar across.
TEST(TextScanTest, CharactersShowAsGlyphsInTheirAttributeColours) {
  const TextCase cases[] = {
      {AdapterKind::kEga, 0xB800, 8, 8, 0},
      {AdapterKind::kCga, 0xB800, 8, 8, 0},
      {AdapterKind::kPc1512, 0xB800, 8, 8, 0},
      {AdapterKind::kTandy, 0xB800, 8, 8, 0},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    VideoRig rig(c.kind);
    rig.video->SetMode(0x03);
    const std::uint16_t cell = 2 * (2 * 80 + 3);
    rig.Poke(c.segment, cell, 'H');
    rig.Poke(c.segment, cell + 1, 0x1E);
    const host::Frame frame = rig.Scan();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 200);
    const int left = 3 * c.cell_width;
    const int top = 2 * c.cell_height + c.glyph_top;
    EXPECT_EQ(Pixel(frame, left, top), 0xFFFF55u);
    EXPECT_EQ(Pixel(frame, left + 5, top), 0xFFFF55u);
    EXPECT_EQ(Pixel(frame, left + 2, top), 0x0000AAu);
    EXPECT_EQ(Pixel(frame, left + 3, top + 3), 0xFFFF55u);
    EXPECT_EQ(Pixel(frame, left + 7, top + 7), 0x0000AAu);
    // The neighbouring cell keeps the blank light-grey-on-black the mode set left.
    EXPECT_EQ(Pixel(frame, left + 8, top), 0x000000u);
  }
}

TEST(TextScanTest, MonochromeTextUsesNineByFourteenCellsAndReverseVideo) {
  VideoRig herc(AdapterKind::kHercules);
  herc.video->SetMode(0x07);
  const std::uint16_t cell = 2 * (2 * 80 + 3);
  herc.Poke(0xB000, cell, 'H');
  herc.Poke(0xB000, cell + 1, 0x07);
  herc.Poke(0xB000, cell + 2, 'H');
  herc.Poke(0xB000, cell + 3, 0x70);
  const host::Frame frame = herc.Scan();
  const int top = 2 * 14 + 3;
  EXPECT_EQ(Pixel(frame, 27, top), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 29, top), 0x000000u);
  // Reverse video: black ink on a white cell, the ninth column white too.
  EXPECT_EQ(Pixel(frame, 36, top), 0x000000u);
  EXPECT_EQ(Pixel(frame, 38, top), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 44, 2 * 14), 0xFFFFFFu);
}

TEST(GenerationTest, MemoryWritesAndModeSetsBumpItReadsDoNot) {
  struct Case {
    AdapterKind kind;
    std::uint16_t segment;
  };
  const Case cases[] = {{AdapterKind::kEga, 0xB800},
                        {AdapterKind::kCga, 0xB800},
                        {AdapterKind::kPc1512, 0xB800},
                        {AdapterKind::kTandy, 0xB800},
                        {AdapterKind::kHercules, 0xB000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    VideoRig rig(c.kind);
    const std::uint64_t start = rig.video->generation();
    rig.Poke(c.segment, 0x20, 'x');
    const std::uint64_t written = rig.video->generation();
    EXPECT_GT(written, start);
    rig.Peek(c.segment, 0x20);
    EXPECT_EQ(rig.video->generation(), written);
    rig.video->SetMode(0x03);
    EXPECT_GT(rig.video->generation(), written);
  }
}

}  // namespace
}  // namespace pp::test
