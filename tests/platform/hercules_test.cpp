/*
 * Programs a Hercules adapter through its ports and video memory, then checks the scan mode and
 * the pixels of the scanned frame. The cases cover how graphics lines are spread over memory
 * banks, how the configuration switch limits what mode control may do, and how a BIOS mode set
 * returns the card to text. Each test builds its own rig, and the order of port writes matters,
 * since one register decides whether another takes effect.
 */
#include <gtest/gtest.h>

#include "video_rig.h"

namespace pp::test {
namespace {

constexpr std::uint16_t kB000 = 0xB000;
constexpr std::uint16_t kB800 = 0xB800;

struct HerculesRig : VideoRig {
  HerculesRig() : VideoRig(AdapterKind::kHercules) {}
  void EnterGraphics() { EnterHerculesGraphics(*this); }
};

TEST(HerculesTest, GraphicsLine74LiesInBankTwo) {
  HerculesRig herc;
  herc.EnterGraphics();
  ASSERT_EQ(herc.video->scan_mode(), ScanMode::kHercules720x348);
  // Line 74: bank 2, 90 * 18 in; byte 5 holds pixels 40 to 47. Line 347: bank 3, 90 * 86.
  herc.Poke(kB000, 0x4000 + 90 * 18 + 5, 0x81);
  // Byte 89 is the last of the line and holds pixels 712 to 719, so 01h lights just the rightmost
  // one.
  herc.Poke(kB000, 0x6000 + 90 * 86 + 89, 0x01);
  const host::Frame frame = herc.Scan();
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 348);
  EXPECT_EQ(Pixel(frame, 40, 74), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 41, 74), 0x000000u);
  EXPECT_EQ(Pixel(frame, 47, 74), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 40, 73), 0x000000u);
  EXPECT_EQ(Pixel(frame, 40, 75), 0x000000u);
  EXPECT_EQ(Pixel(frame, 719, 347), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 718, 347), 0x000000u);
  EXPECT_EQ(herc.video->scan_mode(), ScanMode::kHercules720x348);
}

TEST(HerculesTest, ConfigurationSwitchGatesGraphicsAndPageOne) {
  HerculesRig herc;
  // Without the switch allowing it, the graphics bit has no effect.
  herc.Out(0x3B8, 0x0A);
  EXPECT_EQ(herc.video->scan_mode(), ScanMode::kText80x25);
  // Page 1 is off the bus with the switch at 1, on it at 3.
  herc.Out(0x3BF, 0x01);
  herc.Poke(kB800, 0x10, 0x5A);
  EXPECT_EQ(herc.Peek(kB800, 0x10), 0xFF);
  herc.Out(0x3BF, 0x03);
  // Poked again because the first write reached no memory while the page was off the bus.
  herc.Poke(kB800, 0x10, 0x5A);
  EXPECT_EQ(herc.Peek(kB800, 0x10), 0x5A);
  EXPECT_NE(herc.Peek(kB000, 0x10), 0x5A) << "page 1 is memory of its own";
  // Mode control still holds the 0Ah written at the start, so the switch alone brings graphics on
  // without a second write to 3B8h.
  EXPECT_EQ(herc.video->scan_mode(), ScanMode::kHercules720x348);
  // Mode control bit 7 shows page 1.
  herc.Out(0x3B8, 0x8A);
  // Byte 10h covers pixels 128 to 135. 5Ah is 01011010 in binary, so pixel 128 is dark and 129 is
  // lit.
  EXPECT_EQ(Pixel(herc.Scan(), 8 * 0x10 + 1, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(herc.Scan(), 8 * 0x10, 0), 0x000000u);
}

TEST(HerculesTest, BiosSetModeAnswersMonochromeTextAndBlanksIt) {
  HerculesRig herc;
  herc.EnterGraphics();
  // An odd offset, so an attribute byte. It lies past the 4000 bytes an 80 by 25 screen shows, so
  // the mode set must blank the full 4 KB.
  herc.Poke(kB000, 0x0FFF, 0x66);
  herc.video->SetMode(0x03);
  EXPECT_EQ(herc.video->scan_mode(), ScanMode::kText80x25);
  EXPECT_EQ(herc.Peek(kB000, 0x0FFE), ' ');
  EXPECT_EQ(herc.Peek(kB000, 0x0FFF), 0x07);
  const host::Frame frame = herc.Scan();
  // 80 columns of 9 pixels make 720, and 25 rows of 14 lines make 350.
  EXPECT_EQ(frame.width, 720);
  EXPECT_EQ(frame.height, 350);
}

}  // namespace
}  // namespace pp::test
