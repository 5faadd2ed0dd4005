/*
 * Checks how three adapters turn bytes in the window at B800 into pixels. The tests set a mode,
 * write bytes and ports through the rig, scan out a frame and compare single pixels with the
 * expected RGB values. Each adapter's interleaved line banks are covered, as are its port
 * registers where it has them here, and the clearing of memory when a mode is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "video_rig.h"

namespace pp::test {
namespace {

constexpr std::uint16_t kB800 = 0xB800;

bool AllBlack(const host::Frame& frame) {
  return std::all_of(frame.rgb.begin(), frame.rgb.end(), [](std::uint32_t c) { return c == 0; });
}

TEST(CgaTest, OddLinesLieInTheSecondBankInTheForegroundColour) {
  VideoRig cga(AdapterKind::kCga);
  cga.video->SetMode(0x06);
  ASSERT_EQ(cga.video->scan_mode(), ScanMode::kCga640x200x2);
  // Line 3 is the second line of the odd bank; line 2 the second of the even one.
  cga.Poke(kB800, 0x2000 + 80 + 5, 0x81);
  cga.Poke(kB800, 80 + 6, 0x40);
  host::Frame frame = cga.Scan();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 200);
  EXPECT_EQ(Pixel(frame, 40, 3), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 41, 3), 0x000000u);
  EXPECT_EQ(Pixel(frame, 47, 3), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 40, 2), 0x000000u);
  EXPECT_EQ(Pixel(frame, 49, 2), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 49, 3), 0x000000u);

  // The 16 KB show twice in the window.
  EXPECT_EQ(cga.Peek(kB800, 0x6000 + 80 + 5), 0x81);
  // Colour select's low bits colour the lit pixels; display off in mode control shows black.
  cga.Out(0x3D9, 0x0C);
  EXPECT_EQ(Pixel(cga.Scan(), 40, 3), 0xFF5555u);
  // Bit 3 is the display bit, and 0x16 leaves it clear.
  cga.Out(0x3D8, 0x16);
  EXPECT_TRUE(AllBlack(cga.Scan()));
}

TEST(CgaTest, SetModeClearsTheWholeBuffer) {
  VideoRig cga(AdapterKind::kCga);
  cga.video->SetMode(0x06);
  // The odd bank's 100 lines end at 0x3F3F, so this last byte is never on screen and shows whether
  // the clearing goes beyond the visible lines.
  cga.Poke(kB800, 0x3FFF, 0x77);
  cga.video->SetMode(0x06);
  EXPECT_EQ(cga.Peek(kB800, 0x3FFF), 0x00);
  cga.video->SetMode(0x03);
  EXPECT_EQ(cga.video->scan_mode(), ScanMode::kText80x25);
  // Text mode clears to character and attribute pairs, a space followed by 7, rather than to
  // zeros.
  EXPECT_EQ(cga.Peek(kB800, 0x3FFE), ' ');
  EXPECT_EQ(cga.Peek(kB800, 0x3FFF), 0x07);
}

struct Pc1512Rig : VideoRig {
  Pc1512Rig() : VideoRig(AdapterKind::kPc1512) {
    video->SetMode(0x06);
    // With all four low bits set, every plane is shown, so a pixel's colour is its full four-bit
    // value.
    Out(0x3D9, 0x0F);
  }
  std::uint8_t ReadPlane(int plane, std::uint16_t offset) {
    // The selection stays in force afterwards, so a later plain Peek reads this plane too.
    Out(0x3DE, static_cast<std::uint8_t>(plane));
    return Peek(kB800, offset);
  }
};

TEST(Pc1512Test, WriteMaskAndReadSelectReachSinglePlanes) {
  Pc1512Rig pc;
  ASSERT_EQ(pc.video->scan_mode(), ScanMode::kPc1512640x200x16);
  const std::uint16_t at = 0x2000 + 80 * 2 + 10;  // line 5, bytes 10: pixels 80 to 87
  pc.Out(0x3DD, 0x06);
  pc.Poke(kB800, at, 0xF0);
  // The mask 0x09 leaves planes 1 and 2 with the 0xF0 written before.
  pc.Out(0x3DD, 0x09);
  pc.Poke(kB800, at, 0x3C);
  const std::uint8_t expected_planes[4] = {0x3C, 0xF0, 0xF0, 0x3C};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(pc.ReadPlane(p, at), expected_planes[p]) << "plane " << p;

  // F0 in planes 1 and 2 (colour 6), 3C in planes 0 and 3 (colour 9).
  host::Frame frame = pc.Scan();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 200);
  // From the left, two pixels have only planes 1 and 2 set, two have all four, two have planes 0
  // and 3, and two have none: colours 6, 15, 9 and 0.
  const std::vector<std::uint32_t> expected = {0xAA5500, 0xAA5500, 0xFFFFFF, 0xFFFFFF,
                                               0x5555FF, 0x5555FF, 0x000000, 0x000000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Pixel(frame, 80 + i, 5), expected[i]) << "pixel " << i;
  EXPECT_EQ(Pixel(frame, 80, 4), 0x000000u);

  // The colour select's low bits say which planes the monitor shows.
  pc.Out(0x3D9, 0x07);
  frame = pc.Scan();
  EXPECT_EQ(Pixel(frame, 82, 5), 0xAAAAAAu);
  EXPECT_EQ(Pixel(frame, 84, 5), 0x0000AAu);
}

TEST(Pc1512Test, ModeControlDisplayBitBlanksTheScreen) {
  Pc1512Rig pc;
  pc.Poke(kB800, 0, 0xFF);
  pc.Out(0x3D8, 0x13);
  EXPECT_TRUE(AllBlack(pc.Scan()));
  // The pixel comes back without being written again, so blanking leaves memory intact.
  pc.Out(0x3D8, 0x1B);
  EXPECT_EQ(Pixel(pc.Scan(), 0, 0), 0xFFFFFFu);
}

TEST(Pc1512Test, SetModeClearsEveryPlaneAndResetsPlaneAccess) {
  Pc1512Rig pc;
  pc.Out(0x3DD, 0x08);
  pc.Poke(kB800, 0x1F3F, 0x99);
  pc.Out(0x3DE, 3);
  pc.video->SetMode(0x06);
  // This read must come before ReadPlane, which would select a plane itself.
  EXPECT_EQ(pc.Peek(kB800, 0x1F3F), 0x00) << "reads come from plane 0 again";
  EXPECT_EQ(pc.ReadPlane(3, 0x1F3F), 0x00);
  // No mask is set here, so the byte reaches all four planes only if the mode set has undone the
  // mask 0x08.
  pc.Poke(kB800, 0, 0x42);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(pc.ReadPlane(p, 0), 0x42) << "plane " << p;
  pc.video->SetMode(0x02);
  EXPECT_EQ(pc.video->scan_mode(), ScanMode::kText80x25);
}

TEST(TandyTest, FourLineBanksTwoPixelsAByteHighNibbleLeft) {
  VideoRig tandy(AdapterKind::kTandy);
  tandy.video->SetMode(0x09);
  ASSERT_EQ(tandy.video->scan_mode(), ScanMode::kTandy320x200x16);
  // Line 5: bank 1, second line of it. Line 199: bank 3, last line.
  tandy.Poke(kB800, 0x2000 + 160 + 3, 0x4C);
  tandy.Poke(kB800, 0x6000 + 160 * 49 + 159, 0x6E);
  const host::Frame frame = tandy.Scan();
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);
  EXPECT_EQ(Pixel(frame, 6, 5), 0xAA0000u);
  EXPECT_EQ(Pixel(frame, 7, 5), 0xFF5555u);
  EXPECT_EQ(Pixel(frame, 6, 4), 0x000000u);
  EXPECT_EQ(Pixel(frame, 318, 199), 0xAA5500u);
  EXPECT_EQ(Pixel(frame, 319, 199), 0xFFFF55u);

  // Setting the same mode again must clear memory too, in more than one bank.
  tandy.video->SetMode(0x09);
  EXPECT_EQ(tandy.Peek(kB800, 0x6000 + 160 * 49 + 159), 0x00);
  EXPECT_EQ(tandy.Peek(kB800, 0x2000 + 160 + 3), 0x00);
}

}  // namespace
}  // namespace pp::test
