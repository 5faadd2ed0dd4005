/*
 * Compares the Tandy's video memory, byte by byte, with what each driver operation should leave
 * there. The fixture has already set the graphics mode when a test body starts. Most tests first
 * fill the screen with a pattern that Background gives for any offset, run an operation, and then
 * walk the whole memory, so a stray write outside the expected area fails as well. Offset and In
 * work out the screen layout independently of the driver's own line table.
 */
#include "display/driver.h"

#include <gtest/gtest.h>

#include "display/adapter_fixture.h"
#include "display/font.h"
#include "display/pointer_tables.h"
#include "platform/tandy.h"

namespace pp::testing {
namespace {

class TandyDriverTest : public AdapterFixture, public ::testing::Test {
 protected:
  // The entry must be the Tandy, because the tests ask the fixture for its adapter as
  // platform::Tandy.
  TandyDriverTest() : AdapterFixture(kOtherAdapters[2]) {}

  std::span<const std::uint8_t> Memory() const { return adapter<platform::Tandy>().memory(); }

  void FillScreen() { FillVideo(0xB800, platform::Tandy::kMemoryBytes); }
  // The video offset of byte b of line y.
  static std::size_t Offset(int y, int b) { return 0x2000 * (y % 4) + 160 * (y / 4) + b; }
  // Whether a video offset is byte `b` of line `y`, for some b in [first_byte, end_byte) and y
  // in [first_line, end_line).
  static bool In(std::size_t offset, int first_line, int end_line, int first_byte, int end_byte) {
    for (int y = first_line; y < end_line; ++y) {
      const std::size_t start = Offset(y, 0);
      if (offset >= start + first_byte && offset < start + end_byte) return true;
    }
    return false;
  }
};

TEST_F(TandyDriverTest, SetGraphicsModeSetsMode9AndTheFourBankLineTable) {
  // No mode is set here: the value comes from the fixture's own set-up.
  EXPECT_EQ(adapter<platform::Tandy>().bios_mode(), 9);
  EXPECT_EQ(p_.display.RowAddressTable[1], 0x2000);
  EXPECT_EQ(p_.display.RowAddressTable[4], 160);
  EXPECT_EQ(p_.display.RowAddressTable[5], 0x2000 + 160);
  EXPECT_EQ(p_.display.RowAddressTable[199], 0x6000 + 7840);
  p_.display.Driver.RestoreTextMode(p_);
  EXPECT_EQ(adapter<platform::Tandy>().bios_mode(), 3);
}

TEST_F(TandyDriverTest, EachPixelTakesTheFirstColourOfItsPairOnEveryLine) {
  // As stored in the file: pair 4 is 4 and 12, pair 9 is 9 and 1, pair 2 is 2 and 2.
  SetPair(0, 4, 4, 12);
  SetPair(0, 9, 9, 1);
  SetPair(0, 2, 2, 2);
  SetCellLine(0, {0x49, 0x22, 0x94, 0x00});
  SetCellLine(4, {0x49, 0x22, 0x94, 0x00});
  p_.display.Driver.DrawPictureAt(p_, 8, 0, 8, 2);
  for (const int y : {0, 1}) {
    SCOPED_TRACE(y);
    // Two pixels share a byte, so x = 8 starts at byte 4.
    EXPECT_EQ(Memory()[Offset(y, 4)], 0x49);
    EXPECT_EQ(Memory()[Offset(y, 5)], 0x22);
    EXPECT_EQ(Memory()[Offset(y, 6)], 0x94);
    EXPECT_EQ(Memory()[Offset(y, 7)], 0x00);
  }
  // Only the low four bits of a colour byte make the pixel.
  SetPair(0, 4, 0xF4, 0);
  p_.display.Driver.DrawPictureAt(p_, 8, 0, 8, 2);
  EXPECT_EQ(Memory()[Offset(0, 4)], 0x49);
}

TEST_F(TandyDriverTest, DrawCharPacksTheGlyphInTextColourAndReplacesTheCell) {
  const std::uint16_t glyph = 'A' - kFirstGlyphCode;
  const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
  FillScreen();
  p_.text.TextCursor = {2, 3};
  p_.text.TextColour = 10;
  p_.display.Driver.DrawChar(p_, glyph);
  for (std::size_t offset = 0; offset < platform::Tandy::kMemoryBytes; ++offset) {
    std::uint8_t expected = Background(offset);
    for (int k = 0; k < 8; ++k) {
      for (int b = 0; b < 4; ++b) {
        if (offset != Offset(16 + k, 12 + b)) continue;
        // Byte b shows two glyph bits, the left one in its high half: b = 0 takes bits 7 and 6, b
        // = 3 takes bits 1 and 0.
        const int left = (font[k] >> (7 - 2 * b)) & 1;
        const int right = (font[k] >> (6 - 2 * b)) & 1;
        // Clear glyph bits give colour 0, not the old background, so the cell is replaced whole.
        expected = static_cast<std::uint8_t>((left ? 0xA0 : 0) | (right ? 0x0A : 0));
      }
    }
    ASSERT_EQ(Memory()[offset], expected) << "offset " << offset;
  }
}

TEST_F(TandyDriverTest, ClearTextWindowWritesBytes40To155OfLines144To191) {
  FillScreen();
  p_.display.Driver.ClearTextWindow(p_);
  EXPECT_EQ(Offset(144, 0), 5760u);
  for (std::size_t offset = 0; offset < platform::Tandy::kMemoryBytes; ++offset) {
    // The area is cells 10 to 38 of text rows 18 to 23, at four bytes to a cell.
    const std::uint8_t expected = In(offset, 144, 192, 40, 156) ? 0 : Background(offset);
    ASSERT_EQ(Memory()[offset], expected) << "offset " << offset;
  }
}

TEST_F(TandyDriverTest, PointerAtTheLastCellCoversBytes152To155OfLines184To191) {
  FillScreen();
  p_.input.PointerCursor = {23, 38};
  // Must come before DrawPointer, or the pointer itself would be saved and ErasePointer would put
  // it back.
  p_.display.Driver.SavePointerBackground(p_);
  p_.display.Driver.DrawPointer(p_);
  for (std::size_t offset = 0; offset < platform::Tandy::kMemoryBytes; ++offset) {
    std::uint8_t expected = Background(offset);
    for (int k = 0; k < 8; ++k) {
      for (int b = 0; b < 4; ++b) {
        if (offset != Offset(184 + k, 152 + b)) continue;
        // The tables hold four bytes for each of eight lines; the last byte is 4 x 7 + 3 = 31.
        const int i = 4 * k + b;
        // Set mask bits keep the background, and the shape is then laid over it.
        expected =
            static_cast<std::uint8_t>((expected & kTandyPointerMask[i]) | kTandyPointerShape[i]);
      }
    }
    ASSERT_EQ(Memory()[offset], expected) << "offset " << offset;
  }
  // A ring of yellow around black, corners see-through: line 0 keeps its corner pixels, line 2
  // is yellow at the ends and black inside.
  const host::Frame frame = Screen();
  const auto pixel = [&](int x, int y) { return frame.rgb[320 * y + x]; };
  // x = 304 is even, so it is the high half of byte 152.
  EXPECT_EQ(pixel(304, 184), host::kRgbiPalette[Background(Offset(184, 152)) >> 4]);
  EXPECT_EQ(pixel(306, 184), host::kRgbiPalette[14]);
  EXPECT_EQ(pixel(304, 186), host::kRgbiPalette[14]);
  EXPECT_EQ(pixel(308, 186), host::kRgbiPalette[0]);

  p_.display.Driver.ErasePointer(p_);
  for (std::size_t offset = 0; offset < platform::Tandy::kMemoryBytes; ++offset) {
    ASSERT_EQ(Memory()[offset], Background(offset)) << "offset " << offset;
  }
}

TEST_F(TandyDriverTest, ShowOperationsCopyTheirLinesInTheScreensLayout) {
  struct ShowCase {
    const char* name;
    int lines;
    void (*DisplayDriver::*show)(Program&);
  };
  const ShowCase cases[] = {
      {"ShowPictureWindow", 144, &DisplayDriver::ShowPictureWindow},
      {"ShowFullScreen", 200, &DisplayDriver::ShowFullScreen},
  };
  const std::span<std::uint8_t> back = p_.display.BackBuffer;
  // Written straight into BackBuffer, so only the copy to the screen is tested. Thirteen is odd,
  // so any 256 bytes in a row all differ and a shifted copy shows.
  for (std::size_t i = 0; i < back.size(); ++i) back[i] = static_cast<std::uint8_t>(i * 13 + 3);
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled for each case, so lines copied by the case before cannot pass for this one's.
    FillScreen();
    (p_.display.Driver.*c.show)(p_);
    for (std::size_t offset = 0; offset < platform::Tandy::kMemoryBytes; ++offset) {
      // Fifty lines of 160 bytes use 8000 of a bank's 8192. The last 192 belong to no line and
      // must keep the background even after ShowFullScreen.
      const std::uint8_t expected =
          In(offset, 0, c.lines, 0, 160) ? back[offset] : Background(offset);
      ASSERT_EQ(Memory()[offset], expected) << "offset " << offset;
    }
  }
}

}  // namespace
}  // namespace pp::testing
