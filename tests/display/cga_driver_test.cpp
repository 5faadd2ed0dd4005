/*
 * Runs the CGA driver's operations and compares the adapter's video memory byte by byte, where a
 * stray write shows even if it is outside the picture. The fixture has already selected the
 * driver, allocated the buffers and set the graphics mode before a test body starts. Pictures go
 * from LineBuffer either straight to video memory or through BackBuffer, which a show operation
 * then copies. Even lines lie in the bank at 0 and odd lines in the bank at 0x2000, 80 bytes to a
 * line.
 */
#include "display/driver.h"

#include <gtest/gtest.h>

#include "display/adapter_fixture.h"
#include "display/font.h"
#include "display/pointer_tables.h"
#include "platform/cga.h"

namespace pp::testing {
namespace {

class CgaDriverTest : public AdapterFixture, public ::testing::Test {
 protected:
  CgaDriverTest() : AdapterFixture(kOtherAdapters[0]) {}

  std::span<const std::uint8_t> Memory() const { return adapter<platform::Cga>().memory(); }

  void FillScreen() { FillVideo(0xB800, platform::Cga::kMemoryBytes); }
  // The video offset of byte b of logical line y.
  static std::size_t Offset(int y, int b) { return 0x2000 * (y % 2) + 80 * (y / 2) + b; }
};

TEST_F(CgaDriverTest, SetGraphicsModeSetsMode6AndTheTwoBankLineTable) {
  // Set before the mode call, with every bit on, so that a bit cleared by the call would show.
  machine_.bios.SetEquipmentByte(0xFF);
  p_.display.Driver.SetGraphicsMode(p_);
  EXPECT_EQ(adapter<platform::Cga>().bios_mode(), 6);
  EXPECT_EQ(machine_.bios.EquipmentByte(), 0xFF) << "the equipment byte is not touched";
  EXPECT_EQ(p_.display.RowAddressTable[0], 0);
  EXPECT_EQ(p_.display.RowAddressTable[1], 0x2000);
  EXPECT_EQ(p_.display.RowAddressTable[2], 80);
  EXPECT_EQ(p_.display.RowAddressTable[199], 0x2000 + 99 * 80);
  p_.display.Driver.RestoreTextMode(p_);
  EXPECT_EQ(adapter<platform::Cga>().bios_mode(), 3);
}

TEST_F(CgaDriverTest, OnlyColourNumbersOfEightOrMoreLightAPixel) {
  // Pair 0 is 0 and 15, pair 1 is 7 and 7, pair 2 is 8 and 15: colour numbers 0, 1, 2, then 0.
  SetPair(0, 0, 0, 15);
  // 7 and 8 lie on either side of the threshold: pair 1 must stay dark and pair 2 must light both
  // its pixels. Only pair 0 has unlike halves, so it alone shows the swap between even and odd
  // lines.
  SetPair(0, 1, 7, 7);
  SetPair(0, 2, 8, 15);
  SetCellLine(0, {0x01, 0x20, 0x00, 0x00});
  SetCellLine(4, {0x01, 0x20, 0x00, 0x00});
  p_.display.Driver.DrawPictureAt(p_, 0, 0, 8, 2);
  // Line 0: 01 00 11 01 | 01 01 01 01 (white on the right); line 1 the other way round.
  EXPECT_EQ(Memory()[0], 0x4D);
  EXPECT_EQ(Memory()[1], 0x55);
  EXPECT_EQ(Memory()[0x2000], 0x8E);
  EXPECT_EQ(Memory()[0x2001], 0xAA);
}

TEST_F(CgaDriverTest, ShowOperationsCopyBothHalvesToTheirBanksAndNothingMore) {
  struct ShowCase {
    const char* name;
    std::size_t half;
    void (*DisplayDriver::*show)(Program&);
  };
  // A half is 80 bytes for every second line: 72 lines of the 144-line window make 5760 bytes, and
  // 100 lines of the full screen make 8000.
  const ShowCase cases[] = {
      {"ShowPictureWindow", 5760, &DisplayDriver::ShowPictureWindow},
      {"ShowFullScreen", 8000, &DisplayDriver::ShowFullScreen},
  };
  const std::span<std::uint8_t> back = p_.display.BackBuffer;
  for (std::size_t i = 0; i < back.size(); ++i) back[i] = static_cast<std::uint8_t>(i * 13 + 3);
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled again for each case, so that bytes copied by the case before cannot pass for this
    // one's.
    FillScreen();
    (p_.display.Driver.*c.show)(p_);
    for (std::size_t offset = 0; offset < platform::Cga::kMemoryBytes; ++offset) {
      std::uint8_t expected = Background(offset);
      if (offset < c.half) expected = back[offset];
      // In BackBuffer the odd lines follow the even ones directly, so they start at 5760 or 8000
      // and not at 0x2000. The bytes between the end of a half and the next bank must keep their
      // background.
      if (offset >= 0x2000 && offset < 0x2000 + c.half) expected = back[c.half + offset - 0x2000];
      ASSERT_EQ(Memory()[offset], expected) << "offset " << offset;
    }
  }
}

TEST_F(CgaDriverTest, DrawPictureWindowSplitsBackBufferIntoEvenAndOddLines) {
  // Colour 1 is white; only cell column 2 of line 143 and column 0 of line 2 carry it.
  SetPair(0, 1, 15, 15);
  std::fill(p_.pictures.LineBuffer.begin(), p_.pictures.LineBuffer.end(), 0);
  SetCellLine(576 * 2 + 4 * 143, {0x11, 0x11, 0x11, 0x11});
  SetCellLine(4 * 2, {0x11, 0x11, 0x11, 0x11});
  p_.display.Driver.DrawPictureWindow(p_);
  const std::span<const std::uint8_t> back = p_.display.BackBuffer;
  for (std::size_t i = 0; i < back.size(); ++i) {
    const bool lit = i == 80 || i == 81 || i == 5760 + 80 * 71 + 4 || i == 5760 + 80 * 71 + 5;
    ASSERT_EQ(back[i], lit ? 0xFF : 0) << "offset " << i;
  }
}

TEST_F(CgaDriverTest, DrawCharIsWhiteOnBlackInColour15AndBlackOnWhiteOtherwise) {
  const std::uint16_t glyph = 'A' - kFirstGlyphCode;
  const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
  // 14 would be white in a picture, but as a text colour it gives black on white just as 0 does;
  // only 15 is drawn white on black.
  for (const std::uint8_t colour : {15, 14, 0}) {
    SCOPED_TRACE(static_cast<int>(colour));
    FillScreen();
    p_.text.TextCursor = {2, 3};
    p_.text.TextColour = colour;
    p_.display.Driver.DrawChar(p_, glyph);
    for (int k = 0; k < 8; ++k) {
      for (int x = 0; x < 16; ++x) {
        // Each font bit covers two screen pixels, hence x / 2.
        const bool set = (font[k] >> (7 - x / 2)) & 1;
        const bool white = colour == 15 ? set : !set;
        const int bit = (Memory()[Offset(16 + k, 6 + x / 8)] >> (7 - x % 8)) & 1;
        ASSERT_EQ(bit, white ? 1 : 0) << "line " << k << " x " << x;
      }
    }
    for (const auto& [y, b] : {std::pair{16, 5}, {23, 8}, {15, 6}, {24, 7}}) {
      EXPECT_EQ(Memory()[Offset(y, b)], Background(Offset(y, b))) << y << "," << b;
    }
  }
}

TEST_F(CgaDriverTest, PointerCoversItsCellAndEraseRestoresExactly) {
  FillScreen();
  p_.input.PointerCursor = {1, 1};
  // The background has to be saved before the pointer is drawn, since ErasePointer puts back what
  // was saved.
  p_.display.Driver.SavePointerBackground(p_);
  p_.display.Driver.DrawPointer(p_);
  for (std::size_t offset = 0; offset < platform::Cga::kMemoryBytes; ++offset) {
    std::uint8_t expected = Background(offset);
    for (int k = 0; k < 8; ++k) {
      for (int b = 0; b < 2; ++b) {
        if (offset != Offset(8 + k, 2 + b)) continue;
        const int i = 2 * k + b;
        // The mask keeps background bits where it is 1, then the shape adds its own; both tables
        // hold two bytes for each of the 8 lines.
        expected = static_cast<std::uint8_t>((expected & kPointerMask[i]) | kPointerShape[i]);
      }
    }
    ASSERT_EQ(Memory()[offset], expected) << "offset " << offset;
  }
  p_.display.Driver.ErasePointer(p_);
  for (std::size_t offset = 0; offset < platform::Cga::kMemoryBytes; ++offset) {
    ASSERT_EQ(Memory()[offset], Background(offset)) << "offset " << offset;
  }
}

}  // namespace
}  // namespace pp::testing
