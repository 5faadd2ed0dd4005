/*
 * Checks the PC1512 entries of the driver table, whose screen has four planes like the EGA's but
 * stores even and odd lines in two separate banks. BackBuffer already follows that split: the draw
 * entries put each plane's even lines before its odd ones, and the show entries copy the two
 * halves to their banks. Characters and the pointer are written to the planes directly. Tests
 * compare complete planes against a background pattern, so both the drawn bytes and the untouched
 * ones are covered.
 */
#include "display/driver.h"

#include <gtest/gtest.h>

#include "display/adapter_fixture.h"
#include "display/font.h"
#include "display/pointer_tables.h"
#include "platform/pc1512.h"

namespace pp::testing {
namespace {

class Pc1512DriverTest : public AdapterFixture, public ::testing::Test {
 protected:
  Pc1512DriverTest() : AdapterFixture(kOtherAdapters[1]) {}

  const platform::Pc1512& pc() const { return adapter<platform::Pc1512>(); }
  std::uint8_t PlaneByte(int plane, std::size_t offset) const { return pc().plane(plane)[offset]; }

  // Each plane's bytes through the plane write mask.
  void FillScreen() {
    for (int plane = 0; plane < 4; ++plane) {
      // The port takes one bit per plane, and writing through one plane at a time gives each its
      // own pattern. The mask is left at plane 3 alone, so an entry under test that relies on
      // another mask must set it itself.
      machine_.ports.Out(0x3DD, static_cast<std::uint8_t>(1 << plane));
      for (std::uint16_t offset = 0; offset < platform::Pc1512::kPlaneBytes; ++offset) {
        machine_.memory.Write8(0xB800, offset, Background(plane, offset));
      }
    }
  }
  static std::size_t Offset(int y, int b) { return 0x2000 * (y % 2) + 80 * (y / 2) + b; }

  static bool SameModeControl(const platform::CgaModeControl& a, std::uint8_t value) {
    // Both sides are compared as decoded fields, so a bit that FromByte does not decode makes no
    // difference.
    const platform::CgaModeControl b = platform::CgaModeControl::FromByte(value);
    return a.text_80_columns == b.text_80_columns && a.graphics == b.graphics &&
           a.black_and_white == b.black_and_white && a.video_enabled == b.video_enabled &&
           a.high_resolution == b.high_resolution && a.blink == b.blink;
  }
};

TEST_F(Pc1512DriverTest, ModeOperationsSetTheRegistersAndCallTheSystemServices) {
  // No mode call comes before this, so the test counts on the fixture having set graphics mode and
  // built the line table.
  EXPECT_EQ(pc().bios_mode(), 6);
  EXPECT_EQ(pc().colour_select().colour, 0x0F);
  EXPECT_EQ(p_.display.RowAddressTable[1], 0x2000);
  EXPECT_EQ(p_.display.RowAddressTable[2], 80);
  // ShowPictureWindow leaves the mode control as the mode set left it; ShowFullScreen ends with
  // 1Bh, the display on.
  ASSERT_FALSE(SameModeControl(pc().mode_control(), 0x1B));
  p_.display.Driver.ShowPictureWindow(p_);
  EXPECT_TRUE(SameModeControl(pc().mode_control(), platform::kCgaModeControlGraphics640));
  p_.display.Driver.ShowFullScreen(p_);
  EXPECT_TRUE(SameModeControl(pc().mode_control(), 0x1B));

  // The count is taken beforehand so that RestoreTextMode can be held to exactly one further
  // service call, whatever the set-up made.
  const std::size_t calls = machine_.bios.system_services_calls().size();
  p_.display.Driver.RestoreTextMode(p_);
  ASSERT_EQ(machine_.bios.system_services_calls().size(), calls + 1);
  EXPECT_EQ(machine_.bios.system_services_calls().back().ah, 0x0B);
  EXPECT_EQ(machine_.bios.system_services_calls().back().bx, 7);
  EXPECT_EQ(pc().bios_mode(), 2);
}

TEST_F(Pc1512DriverTest, BackBufferLayoutsSplitEachPlaneImageIntoEvenAndOddLines) {
  struct LayoutCase {
    const char* name;
    void (*DisplayDriver::*draw)(Program&);
    std::size_t column_bytes;  // LineBuffer bytes of one picture column
    std::size_t plane_bytes;
  };
  const LayoutCase cases[] = {
      {"DrawPictureWindow", &DisplayDriver::DrawPictureWindow, 576, 11520},
      {"DrawFullScreenPicture", &DisplayDriver::DrawFullScreenPicture, 800, 16000},
  };
  // Colour 1 is colour 9 (planes 3 and 0); it fills line 1 of column 0 and line 2 of column 39.
  SetPair(0, 1, 9, 9);
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(p_.display.BackBuffer.begin(), p_.display.BackBuffer.end(), 0);
    std::fill(p_.pictures.LineBuffer.begin(), p_.pictures.LineBuffer.end(), 0);
    SetCellLine(4 * 1, {0x11, 0x11, 0x11, 0x11});
    // Columns follow one another in LineBuffer, so the last starts at 39 * 576 = 22464 for the
    // window and 39 * 800 = 31200 for the full screen.
    SetCellLine(c.column_bytes * 39 + 4 * 2, {0x11, 0x11, 0x11, 0x11});
    (p_.display.Driver.*c.draw)(p_);
    const std::size_t half = c.plane_bytes / 2;
    const std::span<const std::uint8_t> back = p_.display.BackBuffer;
    for (std::size_t i = 0; i < back.size(); ++i) {
      bool lit = false;
      for (const int plane : {3, 0}) {
        const std::size_t image = (3 - plane) * c.plane_bytes;
        lit = lit || i == image + half || i == image + half + 1 || i == image + 80 + 78 ||
              i == image + 80 + 79;
      }
      // The whole buffer is compared, so planes 1 and 2, which colour 9 does not light, must stay
      // 0.
      ASSERT_EQ(back[i], lit ? 0xFF : 0) << "offset " << i;
    }
  }
}

TEST_F(Pc1512DriverTest, ShowOperationsCopyEachPlanesHalvesToTheirBanks) {
  struct ShowCase {
    const char* name;
    std::size_t plane_bytes;
    void (*DisplayDriver::*show)(Program&);
  };
  const ShowCase cases[] = {
      {"ShowPictureWindow", 11520, &DisplayDriver::ShowPictureWindow},
      {"ShowFullScreen", 16000, &DisplayDriver::ShowFullScreen},
  };
  const std::span<std::uint8_t> back = p_.display.BackBuffer;
  for (std::size_t i = 0; i < back.size(); ++i) {
    // The term that steps every 16000 bytes is needed because 11520 * 13 is a multiple of 256:
    // without it, the four window images would be identical.
    back[i] = static_cast<std::uint8_t>(i * 13 + i / 16000 * 5 + 3);
  }
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen();
    (p_.display.Driver.*c.show)(p_);
    const std::size_t half = c.plane_bytes / 2;
    for (int plane = 0; plane < 4; ++plane) {
      const std::size_t image = (3 - plane) * c.plane_bytes;
      // The scan takes in the gap between the halves. A full-screen half ends at 8000 and the
      // second bank starts at 8192, and the bytes in between must keep the background.
      for (std::size_t offset = 0; offset < platform::Pc1512::kPlaneBytes; ++offset) {
        std::uint8_t expected = Background(plane, offset);
        if (offset < half) expected = back[image + offset];
        if (offset >= 0x2000 && offset < 0x2000 + half) {
          expected = back[image + half + offset - 0x2000];
        }
        ASSERT_EQ(PlaneByte(plane, offset), expected) << "plane " << plane << " offset " << offset;
      }
    }
  }
}

TEST_F(Pc1512DriverTest, DrawCharWritesTheGlyphIntoTheColoursPlanesOnly) {
  const std::uint16_t glyph = 'A' - kFirstGlyphCode;
  const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
  FillScreen();
  p_.text.TextCursor = {3, 2};
  p_.text.TextColour = 12;
  p_.display.Driver.DrawChar(p_, glyph);
  for (int plane = 0; plane < 4; ++plane) {
    for (int k = 0; k < 8; ++k) {
      for (int x = 0; x < 16; ++x) {
        const bool set = (font[k] >> (7 - x / 2)) & 1;
        const int bit = (PlaneByte(plane, Offset(24 + k, 4 + x / 8)) >> (7 - x % 8)) & 1;
        // Colour 12 is 8 + 4, so the glyph appears in planes 2 and 3, while the same cell bytes in
        // planes 0 and 1 are cleared of the background.
        ASSERT_EQ(bit, set && plane >= 2 ? 1 : 0) << "plane " << plane << " line " << k;
      }
    }
    EXPECT_EQ(PlaneByte(plane, Offset(24, 6)), Background(plane, Offset(24, 6)));
    EXPECT_EQ(PlaneByte(plane, Offset(23, 4)), Background(plane, Offset(23, 4)));
  }
}

TEST_F(Pc1512DriverTest, PointerReadsEveryPlaneAndDrawsInColour14) {
  FillScreen();
  p_.input.PointerCursor = {1, 1};
  p_.display.Driver.SavePointerBackground(p_);
  p_.display.Driver.DrawPointer(p_);
  for (int plane = 0; plane < 4; ++plane) {
    for (std::size_t offset = 0; offset < platform::Pc1512::kPlaneBytes; ++offset) {
      std::uint8_t expected = Background(plane, offset);
      for (int k = 0; k < 8; ++k) {
        for (int b = 0; b < 2; ++b) {
          // The cell's lines alternate between the banks, so its bytes are not contiguous. The
          // loops look for the line and byte that match this offset, and an offset outside the
          // cell keeps the plain background.
          if (offset != Offset(8 + k, 2 + b)) continue;
          const int i = 2 * k + b;
          // Mask first, then shape, and no shape in plane 0: lit pixels get 8 + 4 + 2 = 14.
          expected = static_cast<std::uint8_t>((expected & kPointerMask[i]) |
                                               (plane != 0 ? kPointerShape[i] : 0));
        }
      }
      ASSERT_EQ(PlaneByte(plane, offset), expected) << "plane " << plane << " offset " << offset;
    }
  }
  p_.display.Driver.ErasePointer(p_);
  for (int plane = 0; plane < 4; ++plane) {
    for (std::size_t offset = 0; offset < platform::Pc1512::kPlaneBytes; ++offset) {
      // The background differs from plane to plane, so an exact match requires the save to have
      // read the planes one by one and the erase to have written them back likewise.
      ASSERT_EQ(PlaneByte(plane, offset), Background(plane, offset)) << "plane " << plane;
    }
  }
}

}  // namespace
}  // namespace pp::testing
