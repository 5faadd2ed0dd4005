#include "pictures/picture_decoder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "pictures/picture_bank.h"

namespace pp::testing {
namespace {

class DecoderTest : public PictureTest {
 protected:
  // Decodes the one picture of a bank made of it.
  bool DecodeOnly(const Bytes& picture) {
    SetBank(BankImage({picture}));
    return PictureDecoder(p_, kDataAreaStart);
  }
};

TEST_F(DecoderTest, ColourBytesAndPixelBytesGiveTheLineBytes) {
  struct Case {
    std::uint8_t colour;
    std::uint8_t pixels;
    std::array<std::uint8_t, 4> line;
  };
  // Pixel byte 0x27 is the pairs 00 10 01 11: A A, B A, A B, B B.
  const Case cases[] = {
      {0x00, 0x27, {0x00, 0x00, 0x00, 0x00}}, {0xFF, 0x27, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0x87, 0x27, {0xFF, 0x0F, 0xF0, 0x00}}, {0x78, 0x27, {0x00, 0xF0, 0x0F, 0xFF}},
      {0x11, 0x27, {0x11, 0x21, 0x12, 0x22}}, {0x11, 0xA5, {0x21, 0x21, 0x12, 0x12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    ASSERT_TRUE(DecodeOnly(PictureBytes(1, 8, Repeat(8, c.pixels), Repeat(8, c.colour))));
    for (int y = 0; y < 8; ++y) {
      EXPECT_TRUE(std::equal(c.line.begin(), c.line.end(), line_buffer_.begin() + 4 * y)) << y;
    }
  }
}

TEST_F(DecoderTest, FirstColourByteEverComputesItsPatterns) {
  // The memo holds no colour byte yet, so even 0xFF is decoded.
  ASSERT_TRUE(DecodeOnly(PictureBytes(1, 8, Repeat(8, 0x27), Repeat(8, 0xFF))));
  EXPECT_EQ(p_.pictures.ColourPatterns, (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(line_buffer_[0], 0xFF);
}

TEST_F(DecoderTest, PatternMemoSurvivesFromOnePictureToTheNext) {
  ASSERT_TRUE(DecodeOnly(PictureBytes(1, 8, Repeat(8, 0x27), Repeat(8, 0x11))));
  EXPECT_EQ(p_.pictures.memo_colour_byte, 0x11);
  // Patterns kept for 0x11 are used as they stand while the colour byte stays 0x11...
  p_.pictures.ColourPatterns = {0xA0, 0xA1, 0xA2, 0xA3};
  ASSERT_TRUE(DecodeOnly(PictureBytes(1, 8, Repeat(8, 0x27), Repeat(8, 0x11))));
  EXPECT_EQ((Bytes(line_buffer_.begin(), line_buffer_.begin() + 4)),
            (Bytes{0xA0, 0xA2, 0xA1, 0xA3}));
  // ...and recomputed when it changes.
  ASSERT_TRUE(DecodeOnly(
      PictureBytes(1, 8, Repeat(8, 0x27), Concat({Literal({0x11, 0x78}), Repeat(6, 0x78)}))));
  EXPECT_EQ(line_buffer_[4], 0x00);
  EXPECT_EQ(line_buffer_[7], 0xFF);
}

TEST_F(DecoderTest, PacketsRunAcrossColumnsAndEmptyLiteralsYieldNothing) {
  // Two columns of 8 lines: the run of 10 ends two lines into column 1.
  const Bytes pixels =
      Concat({Repeat(10, 0x80), Literal({}), Literal({0x01, 0x02, 0x04, 0x08, 0x10, 0x20})});
  const Bytes colours = Concat({Literal({}), Repeat(3, 0x78), Literal({}), Repeat(13, 0x78)});
  ASSERT_TRUE(DecodeOnly(PictureBytes(2, 8, pixels, colours)));
  EXPECT_EQ(p_.pictures.PictureWidth, 16);
  EXPECT_EQ(p_.pictures.PictureHeight, 8);
  // Colour 0x78: a 0 bit is colour 0, a 1 bit colour 15.
  const Bytes expected_pixels = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                 0x80, 0x80, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
  for (int line = 0; line < 16; ++line) {
    for (int k = 0; k < 4; ++k) {
      const int bits = (expected_pixels[line] >> (6 - 2 * k)) & 3;
      const int expected = (bits & 2 ? 0xF0 : 0) | (bits & 1 ? 0x0F : 0);
      EXPECT_EQ(line_buffer_[4 * line + k], expected) << line << " " << k;
    }
  }
  EXPECT_EQ(line_buffer_[64], kUntouched);
}

TEST_F(DecoderTest, ColumnStripsLieAtColumnTimesFourLines) {
  struct Case {
    int columns;
    int lines;
  };
  for (const Case c : {Case{1, 8}, Case{40, 144}, Case{40, 200}}) {
    SCOPED_TRACE(c.lines);
    std::fill(line_buffer_.begin(), line_buffer_.end(), kUntouched);
    // Column k has colour byte k, so its colours are A = k & 7 and B = k >> 3.
    Bytes colours;
    for (int k = 0; k < c.columns; ++k)
      colours = Concat({colours, Repeat(c.lines, static_cast<std::uint8_t>(k))});
    const Bytes pixels = Repeat(c.columns * c.lines, 0x0F);
    ASSERT_TRUE(DecodeOnly(PictureBytes(c.columns, c.lines, pixels, colours)));
    EXPECT_EQ(p_.pictures.PictureWidth, 8 * c.columns);
    EXPECT_EQ(p_.pictures.PictureHeight, c.lines);
    const std::size_t strip = 4 * static_cast<std::size_t>(c.lines);
    for (int k = 0; k < c.columns; ++k) {
      EXPECT_EQ(line_buffer_[k * strip], (k & 7) * 0x11) << k;
      EXPECT_EQ(line_buffer_[k * strip + strip - 1], (k >> 3) * 0x11) << k;
    }
    EXPECT_EQ(line_buffer_[c.columns * strip], kUntouched);
  }
}

TEST_F(DecoderTest, DamagedPicturesAreNotDecoded) {
  const Bytes one_column = PictureBytes(1, 8, Repeat(8, 0x27), Repeat(8, 0x11));
  struct Case {
    const char* what;
    Bytes image;
    std::size_t address;
  };
  const Case cases[] = {
      {"41 columns", BankImage({PlainPicture(41, 8, 0x11)}), kDataAreaStart},
      {"208 lines", BankImage({PlainPicture(1, 208, 0x11)}), kDataAreaStart},
      {"256 columns of 2048 lines", BankImage({PictureBytes(256, 2048, Repeat(8, 0x27), {})}),
       kDataAreaStart},
      {"address past the bank", BankImage({one_column}), kDataAreaStart + one_column.size()},
      {"header cut", BankImage({{0x5A, 0}}), kDataAreaStart},
      {"pixel runs short of the end", BankImage({{0x5A, 0, 0, 4, 0x27}}), kDataAreaStart},
      {"literal longer than the bank", BankImage({{0x5A, 0, 0, 0, 200, 1, 2, 3}}), kDataAreaStart},
      {"no colour stream", BankImage({PictureBytes(1, 8, Repeat(8, 0x27), {})}), kDataAreaStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p_.pictures.PictureWidth = 123;
    p_.pictures.PictureHeight = 45;
    SetBank(c.image);
    EXPECT_FALSE(PictureDecoder(p_, c.address));
    EXPECT_EQ(p_.pictures.PictureWidth, 123);
    EXPECT_EQ(p_.pictures.PictureHeight, 45);
    EXPECT_TRUE(std::all_of(line_buffer_.begin(), line_buffer_.end(),
                            [](std::uint8_t b) { return b == kUntouched; }));
  }
}

TEST_F(DecoderTest, DamagedStreamsDecodeAsFarAsTheyGo) {
  // A colour stream cut off after three lines: the rest takes colour byte 0.
  Bytes image = BankImage({PictureBytes(1, 8, Repeat(8, 0xFF), {0, 8, 0x78, 0x78, 0x78})});
  SetBank(image);
  ASSERT_TRUE(PictureDecoder(p_, kDataAreaStart));
  EXPECT_EQ(line_buffer_[4 * 2 + 3], 0xFF);
  EXPECT_EQ(line_buffer_[4 * 3], 0x00);
  EXPECT_EQ(line_buffer_[4 * 7 + 3], 0x00);
  EXPECT_EQ(line_buffer_[32], kUntouched);

  // Pixel counts past the picture's total: ColourStream follows the packet that reached it.
  ASSERT_TRUE(DecodeOnly(PictureBytes(1, 8, Repeat(10, 0xF0), Repeat(8, 0x78))));
  EXPECT_EQ((Bytes(line_buffer_.begin() + 28, line_buffer_.begin() + 32)),
            (Bytes{0xFF, 0xFF, 0x00, 0x00}));
}

TEST_F(DecoderTest, PictureTooBigForLineBufferIsNotDecoded) {
  // A two-colour adapter's LineBuffer holds 32768 bytes; here a smaller one refuses 40 x 200.
  line_buffer_.assign(16000, kUntouched);
  p_.pictures.LineBuffer = line_buffer_;
  SetBank(BankImage({PlainPicture(40, 200, 0x11)}));
  EXPECT_FALSE(PictureDecoder(p_, kDataAreaStart));
  SetBank(BankImage({PlainPicture(20, 200, 0x11)}));
  EXPECT_TRUE(PictureDecoder(p_, kDataAreaStart));
}

}  // namespace
}  // namespace pp::testing

namespace pp::testing {
namespace {

TEST(RunStreamTest, BytesTakenAPacketAtATimeAreTheBytesTakenOneByOne) {
  // Runs, literals, empty literals and a literal cut off by the bank's end, each bank cut short
  // at every length, taken in chunks of every size from 1 to 9.
  const std::vector<std::uint8_t> whole = {3, 0xA1, 0,   4,    1, 2, 3, 4, 0, 0,
                                           1, 0xB2, 200, 0xC3, 0, 9, 5, 6, 7};
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    const std::span<const std::uint8_t> bank = std::span(whole).first(size);
    for (std::size_t chunk = 1; chunk <= 9; ++chunk) {
      SCOPED_TRACE("bank of " + std::to_string(size) + ", chunks of " + std::to_string(chunk));
      RunStream one_by_one;
      RunStream chunked;
      for (int taken = 0; taken < 260; taken += static_cast<int>(chunk)) {
        std::vector<std::uint8_t> expected(chunk);
        for (std::uint8_t& b : expected) b = NextRunByte(bank, one_by_one);
        std::vector<std::uint8_t> got(chunk, 0x55);
        NextRunBytes(bank, chunked, got);
        ASSERT_EQ(got, expected) << "after " << taken;
        ASSERT_EQ(chunked.cursor, one_by_one.cursor);
        ASSERT_EQ(chunked.yielded, one_by_one.yielded);
      }
    }
  }
}

}  // namespace
}  // namespace pp::testing
