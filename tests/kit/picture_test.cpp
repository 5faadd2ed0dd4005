#include "kit/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kit/run_length.h"

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ColourByte, NamesColoursAAndB) {
  struct Case {
    std::uint8_t colour_byte, a, b;
  };
  const Case cases[] = {{0x00, 0, 0}, {0xFF, 15, 15}, {0x87, 15, 0}, {0x78, 0, 15}, {0x11, 1, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(ColourA(c.colour_byte), c.a) << int(c.colour_byte);
    EXPECT_EQ(ColourB(c.colour_byte), c.b) << int(c.colour_byte);
    EXPECT_EQ(MakeColourByte(c.a, c.b), c.colour_byte);
  }
}

TEST(ColourByte, EveryPairIsEncodableInBothOrders) {
  for (std::uint8_t a = 0; a < 16; ++a) {
    for (std::uint8_t b = 0; b < 16; ++b) {
      const std::uint8_t f = MakeColourByte(a, b);
      ASSERT_EQ(ColourA(f), a);
      ASSERT_EQ(ColourB(f), b);
    }
  }
}

// A 1 x 8 picture with one packet per stream: every line has pixel byte d and colour byte f.
Bytes OneColumn(std::uint8_t d, std::uint8_t f) {
  return {0, 0, 0, 8, d, 0xEE, 0xEE, 8, f};
}

TEST(DecodePicture, PixelByteA5WithColourByte11) {
  auto picture = DecodePicture(OneColumn(0xA5, 0x11));
  ASSERT_TRUE(picture) << picture.error();
  EXPECT_EQ(picture->columns, 1);
  EXPECT_EQ(picture->lines, 8);
  // 0xA5 = 1010 0101: B A B A A B A B, which as nibble pairs is 21 21 12 12.
  const Bytes line = {2, 1, 2, 1, 1, 2, 1, 2};
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(Bytes(picture->pixels.begin() + y * 8, picture->pixels.begin() + y * 8 + 8), line);
  }
}

TEST(DecodePicture, RunsSpanColumnsAndEmptyLiteralsYieldNothing) {
  // Two columns of 8 lines. PixelStream: an empty literal, 12 lines of 0xF0, a literal of
  // 0x0F 0x3C, 2 lines of 0xFF; ColourStream: 10 of 0x11 (A 1, B 2), an empty literal, then 6
  // of 0x87 (A 15, B 0).
  const Bytes bytes = {0, 1,    0, 0, 0,  12,   0xF0, 0, 2, 0x0F, 0x3C,
                       2, 0xFF, 0, 0, 10, 0x11, 0,    0, 6, 0x87};
  auto picture = DecodePicture(bytes);
  ASSERT_TRUE(picture) << picture.error();
  ASSERT_EQ(picture->columns, 2);
  ASSERT_EQ(picture->lines, 8);
  // Column 0 is all 0xF0 over 0x11: left half B (2), right half A (1).
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(picture->at(0, y), 2);
    EXPECT_EQ(picture->at(7, y), 1);
  }
  // Column 1: lines 0-3 0xF0, line 4 0x0F, line 5 0x3C, lines 6-7 0xFF; colours 0x11 on lines
  // 0-1, then 0x87 (B 0, A 15).
  EXPECT_EQ(picture->at(8, 0), 2);
  EXPECT_EQ(picture->at(15, 1), 1);
  EXPECT_EQ(picture->at(8, 2), 0);
  EXPECT_EQ(picture->at(15, 2), 15);
  EXPECT_EQ(picture->at(8, 4), 15);
  EXPECT_EQ(picture->at(15, 4), 0);
  EXPECT_EQ(picture->at(9, 5), 15);
  EXPECT_EQ(picture->at(10, 5), 0);
  EXPECT_EQ(picture->at(14, 7), 0);
  EXPECT_EQ(PictureSize(bytes).value(), bytes.size());
}

TEST(DecodePicture, DamagedPicturesFailWithoutReadingOutside) {
  const Bytes valid = OneColumn(0xA5, 0x11);
  for (std::size_t n = 0; n < valid.size(); ++n) {
    const Bytes cut(valid.begin(), valid.begin() + n);
    EXPECT_FALSE(DecodePicture(cut)) << "cut to " << n << " bytes";
  }
  // PixelStream's counts pass the 8 segments, so ColourStream cannot be found.
  EXPECT_FALSE(DecodePicture(Bytes{0, 0, 0, 9, 0xA5, 0, 0, 8, 0x11}));
  // A header asking for 256 columns of 2048 lines, with a few bytes behind it.
  EXPECT_FALSE(DecodePicture(Bytes{0, 255, 255, 255, 1, 255, 2}));
}

TEST(DecodePicture, RandomBytesDecodeWhollyOrFail) {
  std::mt19937 random(2024);
  int decoded = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    // Small sizes and counts, so that some of them make whole pictures.
    Bytes bytes(random() % 48);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 256 : random() % 9);
    if (bytes.size() > 2) bytes[1] = bytes[2] = 0;
    auto picture = DecodePicture(bytes);
    auto size = PictureSize(bytes);
    ASSERT_EQ(picture.ok(), size.ok());
    if (!picture) continue;
    ++decoded;
    EXPECT_EQ(picture->pixels.size(), 64u);
    EXPECT_LE(*size, bytes.size());
    for (std::uint8_t v : picture->pixels) EXPECT_LT(v, 16);
  }
  EXPECT_GT(decoded, 0);
}

TEST(EncodePicture, RoundTripsAndKeepsStreamsShort) {
  // 3 columns x 16 lines: a background of 6, a stripe of 9 and 12 in column 1 and a dot of 3.
  Picture picture = SolidPicture(3, 16, 6);
  for (int y = 0; y < 16; ++y) {
    for (int x = 10; x < 14; ++x) picture.pixels[y * 24 + x] = (y % 2) ? 9 : 12;
  }
  picture.pixels[5 * 24 + 20] = 3;
  auto bytes = EncodePicture(picture);
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ((*bytes)[1], 2);
  EXPECT_EQ((*bytes)[2], 1);
  auto decoded = DecodePicture(*bytes);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(*decoded, picture);
  EXPECT_EQ(PictureSize(*bytes).value(), bytes->size());
}

TEST(SplitPicture, KeepsColoursInPlaceSoBytesRepeat) {
  // Column 0: lines of 5 with a 7 in pixel 3, then plain 5, then plain 7; the choice for plain
  // lines keeps the colour byte of the line above.
  Picture picture = SolidPicture(1, 8, 5);
  for (int y = 0; y < 4; ++y) picture.pixels[y * 8 + 3] = 7;
  for (int y = 6; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) picture.pixels[y * 8 + x] = 7;
  }
  auto segments = SplitPicture(picture);
  ASSERT_TRUE(segments) << segments.error();
  const std::uint8_t f = segments->colour_bytes[0];
  EXPECT_EQ(segments->colour_bytes, Bytes(8, f));
  const std::uint8_t dot = ColourA(f) == 5 ? 0x10 : 0xEF;
  const std::uint8_t plain5 = ColourA(f) == 5 ? 0x00 : 0xFF;
  EXPECT_EQ(segments->pixel_bytes, (Bytes{dot, dot, dot, dot, plain5, plain5, std::uint8_t(~plain5),
                                          std::uint8_t(~plain5)}));
  EXPECT_EQ(JoinPicture(1, 8, segments->pixel_bytes, segments->colour_bytes), picture);
}

TEST(EncodePicture, RejectsWhatCannotBeStoredOrDrawn) {
  Picture three = SolidPicture(2, 8, 0);
  three.pixels[9] = 1;
  three.pixels[10] = 2;  // pixels 8..15 of line 0: colours 0, 1 and 2
  Picture bright = SolidPicture(1, 8, 0);
  bright.pixels[63] = 16;
  Picture short_pixels = SolidPicture(1, 8, 0);
  short_pixels.pixels.pop_back();
  const Picture cases[] = {three,
                           bright,
                           short_pixels,
                           SolidPicture(0, 8, 0),
                           SolidPicture(41, 8, 0),
                           SolidPicture(1, 12, 0),
                           SolidPicture(1, 208, 0)};
  for (const Picture& p : cases) {
    EXPECT_FALSE(EncodePicture(p)) << p.columns << " x " << p.lines;
  }
  EXPECT_TRUE(EncodePicture(SolidPicture(40, 200, 15)));
}

}  // namespace
}  // namespace pp::kit
