/*
 * Checks the Hercules entries of the driver table, which place a 640 x 200 picture in the middle
 * of a 720 x 348 one-bit screen. Expected bytes are found by turning a memory offset back into a
 * screen line and byte, since the screen's lines are spread over four banks. Memory is filled with
 * a pattern before the mode and show tests so that missing clears and stray writes appear, while
 * the last test renders a whole frame and looks for lit pixels outside the picture.
 */
#include "display/driver.h"

#include <gtest/gtest.h>

#include <array>

#include "display/adapter_fixture.h"
#include "display/font.h"
#include "platform/hercules.h"

namespace pp::testing {
namespace {

class HerculesDriverTest : public AdapterFixture, public ::testing::Test {
 protected:
  HerculesDriverTest() : AdapterFixture(kOtherAdapters[3]) {}

  const platform::Hercules& hercules() const { return adapter<platform::Hercules>(); }

  // Page 0, the one the driver shows; the second page is not mapped while it is off.
  void FillMemory() { FillVideo(0xB000, platform::Hercules::kPageBytes); }

  // Where an offset of page 0 lies on the 720 x 348 screen, if on it: screen line v and byte b.
  static bool OnScreen(std::size_t offset, int& v, int& b) {
    // Each 0x2000-byte bank holds 87 lines of 90 bytes, every fourth line of the screen. Offset
    // 18009 is 1625 into bank 2, so v = 4 * 18 + 2 = 74 and b = 5. The last 362 bytes of a bank
    // are not displayed; for them the result is false and v and b keep their values.
    const std::size_t within = offset % 0x2000;
    if (within >= 87 * 90) return false;
    v = static_cast<int>(4 * (within / 90) + offset / 0x2000);
    b = static_cast<int>(within % 90);
    return true;
  }
};

TEST_F(HerculesDriverTest, SetGraphicsModeProgramsTheAdapterAndCentresTheLineTable) {
  FillMemory();
  p_.input.PointerVisible = 1;
  p_.display.Driver.SetGraphicsMode(p_);

  EXPECT_TRUE(hercules().configuration().allow_graphics);
  EXPECT_FALSE(hercules().configuration().enable_page_1);
  EXPECT_TRUE(hercules().mode_control().graphics);
  EXPECT_TRUE(hercules().mode_control().video_enabled);
  EXPECT_EQ(machine_.video->scan_mode(), platform::ScanMode::kHercules720x348);
  const std::array<std::uint8_t, 12> crtc = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                             0x58, 0x58, 0x02, 0x03, 0x00, 0x00};
  for (int r = 0; r < 12; ++r) EXPECT_EQ(hercules().crtc_register(r), crtc[r]) << "register " << r;
  EXPECT_EQ(p_.input.PointerVisible, 0);
  EXPECT_EQ(p_.display.RowAddressTable[0], 18009);
  EXPECT_EQ(p_.display.RowAddressTable[1], 0x6000 + 90 * 18 + 5);
  EXPECT_EQ(p_.display.RowAddressTable[199], 14317);
  for (std::uint32_t offset = 0; offset < platform::Hercules::kPageBytes; ++offset) {
    ASSERT_EQ(hercules().memory()[offset], 0) << "offset " << offset;
  }
}

TEST_F(HerculesDriverTest, RestoreTextModeLeavesABlankTextScreen) {
  FillMemory();
  p_.display.Driver.RestoreTextMode(p_);
  EXPECT_FALSE(hercules().mode_control().graphics);
  EXPECT_TRUE(hercules().mode_control().video_enabled);
  EXPECT_TRUE(hercules().mode_control().blink);
  const std::array<std::uint8_t, 12> crtc = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                             0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
  for (int r = 0; r < 12; ++r) EXPECT_EQ(hercules().crtc_register(r), crtc[r]) << "register " << r;
  // A text screen of 25 rows of 80 two-byte cells takes 4000 bytes. The fill must still stand at
  // byte 4000, so the blanking stops exactly there.
  for (std::uint32_t offset = 0; offset < 4000; offset += 2) {
    ASSERT_EQ(hercules().memory()[offset], 0x20) << "offset " << offset;
    ASSERT_EQ(hercules().memory()[offset + 1], 0x07) << "offset " << offset;
  }
  EXPECT_EQ(hercules().memory()[4000], Background(4000));
}

TEST_F(HerculesDriverTest, ShowOperationsWrite80BytesToEachPictureLineAndNothingElse) {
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
  for (std::size_t i = 0; i < back.size(); ++i) back[i] = static_cast<std::uint8_t>(i * 13 + 3);
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled for each case, as the larger picture would otherwise be checked against the remains
    // of the smaller one.
    FillMemory();
    (p_.display.Driver.*c.show)(p_);
    for (std::uint32_t offset = 0; offset < platform::Hercules::kPageBytes; ++offset) {
      int v = 0;
      int b = 0;
      std::uint8_t expected = Background(offset);
      if (OnScreen(offset, v, b) && v >= 74 && v < 74 + c.lines && b >= 5 && b < 85) {
        expected = back[80 * (v - 74) + b - 5];
      }
      ASSERT_EQ(hercules().memory()[offset], expected) << "offset " << offset;
    }
  }
}

TEST_F(HerculesDriverTest, NothingIsEverDrawnOutsideTheCentredPicture) {
  // All sixteen pairs become white, so whatever the picture entries draw is lit and a misplaced
  // byte cannot hide as black.
  for (int k = 0; k < 16; ++k) SetPair(0, k, 15, 15);
  std::fill(p_.pictures.LineBuffer.begin(), p_.pictures.LineBuffer.end(), 0x5A);
  p_.display.Driver.DrawFullScreenPicture(p_);
  p_.display.Driver.ShowFullScreen(p_);
  // This picture reaches past the right and bottom edges, where a lack of clipping would light the
  // margin.
  p_.display.Driver.DrawPictureAt(p_, 312, 192, 16, 16);
  p_.text.TextColour = 3;  // black on white: the whole cell is lit around the glyph
  // The first and last text cells touch opposite corners of the picture, where an error in the
  // centring shows first.
  for (const CellPosition cell : {CellPosition{0, 0}, CellPosition{24, 39}}) {
    p_.text.TextCursor = cell;
    p_.display.Driver.DrawChar(p_, 'M' - kFirstGlyphCode);
  }
  p_.input.PointerCursor = {23, 38};
  p_.display.Driver.SavePointerBackground(p_);
  p_.display.Driver.DrawPointer(p_);
  p_.display.Driver.ClearTextWindow(p_);

  const host::Frame frame = Screen();
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 348);
  // The front ends show this part of the raster as the game's screen.
  const host::Area area = host::GameArea(platform::ScanMode::kHercules720x348, 720, 348);
  ASSERT_EQ(area, (host::Area{40, 74, 640, 200}));
  int lit_inside = 0;
  for (int y = 0; y < 348; ++y) {
    for (int x = 0; x < 720; ++x) {
      const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
      const bool lit = frame.rgb[720 * y + x] != host::kMonoBlack;
      ASSERT_TRUE(inside || !lit) << x << "," << y;
      lit_inside += lit ? 1 : 0;
    }
  }
  // An entirely black frame would satisfy the loop above, so some drawing must have arrived.
  EXPECT_GT(lit_inside, 0);
  // The text cells in the corners reach the area's corners: (40, 74) and (679, 273).
  EXPECT_NE(frame.rgb[720 * 74 + 40], host::kMonoBlack);
  EXPECT_NE(frame.rgb[720 * 273 + 679], host::kMonoBlack);
}

}  // namespace
}  // namespace pp::testing
