/*
 * Drives an emulated EGA adapter through its ports and memory windows, then checks the plane
 * contents, the scanned picture and which window answers. The rig starts in graphics mode 0Eh;
 * tests choose the planes to write with the map mask, poke bytes, and read back one plane at a
 * time or scan a whole frame. Two tests run a pair of rigs through the same steps, one writing
 * byte by byte and the other in bulk, and require the same result. A generation counter tells a
 * host that the picture has changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ega.h"
#include "video_rig.h"

namespace pp::test {
namespace {

constexpr std::uint16_t kPlanes = 0xA000;
constexpr std::uint16_t kText = 0xB800;

struct EgaRig : VideoRig {
  EgaRig() : VideoRig(AdapterKind::kEga) { video->SetMode(0x0E); }
  // Port 3C4h selects the sequencer register and 3C5h sets it, so the index must go first. Bit p
  // of the mask lets writes reach plane p: 0x05 means planes 0 and 2.
  void MapMask(std::uint8_t mask) {
    Out(0x3C4, 2);
    Out(0x3C5, mask);
  }
  // A plain read returns one plane only, chosen by register 4 of the graphics controller. The
  // choice stays in force, so a later Peek reads the plane asked for last.
  std::uint8_t ReadPlane(int plane, std::uint16_t offset) {
    Out(0x3CE, 4);
    Out(0x3CF, static_cast<std::uint8_t>(plane));
    return Peek(kPlanes, offset);
  }
};

TEST(EgaTest, MapMaskPicksPlanesAndReadMapSelectPicksTheOneRead) {
  EgaRig ega;
  const std::uint16_t at = 80 * 3 + 7;
  ega.MapMask(0x05);
  const std::uint64_t before = ega.video->generation();
  ega.Poke(kPlanes, at, 0xA5);
  EXPECT_NE(ega.video->generation(), before) << "a host must see the change";
  EXPECT_EQ(ega.ReadPlane(0, at), 0xA5);
  EXPECT_EQ(ega.ReadPlane(1, at), 0x00);
  EXPECT_EQ(ega.ReadPlane(2, at), 0xA5);
  EXPECT_EQ(ega.ReadPlane(3, at), 0x00);

  ega.MapMask(0x0A);
  ega.Poke(kPlanes, at, 0x0F);
  EXPECT_EQ(ega.ReadPlane(0, at), 0xA5) << "a later write must leave unmasked planes alone";
  EXPECT_EQ(ega.ReadPlane(1, at), 0x0F);
  EXPECT_EQ(ega.ReadPlane(3, at), 0x0F);

  // Pixel i of the byte is 8 * plane 3 + 4 * plane 2 + 2 * plane 1 + plane 0, bit 7 leftmost:
  // A5 in planes 0 and 2, 0F in planes 1 and 3 give colours 5 0 5 0 10 15 10 15.
  const host::Frame frame = ega.Scan();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 200);
  const std::vector<std::uint32_t> expected = {0xAA00AA, 0x000000, 0xAA00AA, 0x000000,
                                               0x55FF55, 0xFFFFFF, 0x55FF55, 0xFFFFFF};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Pixel(frame, 56 + i, 3), expected[i]) << "pixel " << i;
  // The pixel to the left and those directly above and below must stay black, which would catch a
  // wrong line length or byte position.
  EXPECT_EQ(Pixel(frame, 55, 3), 0x000000u);
  EXPECT_EQ(Pixel(frame, 56, 2), 0x000000u);
  EXPECT_EQ(Pixel(frame, 56, 4), 0x000000u);
}

TEST(EgaTest, ABlockOfBytesLandsAsTheSameBytesOneByOneWouldInEveryMode) {
  // Graphics mode under two map masks, and the text buffer.
  struct Case {
    std::uint8_t bios_mode;
    std::uint8_t mask;
    std::uint16_t segment;
  };
  const Case cases[] = {{0x0E, 0x05, kPlanes}, {0x0E, 0x0F, kPlanes}, {0x03, 0x0F, kText}};
  std::vector<std::uint8_t> bytes(37);
  // The product binds tighter than the XOR, so the values run 0x8C, 0x89, 0x86 and so on.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x8C ^ 5 * i);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mask));
    EgaRig by_bytes;
    EgaRig by_block;
    for (EgaRig* rig : {&by_bytes, &by_block}) {
      rig->video->SetMode(c.bios_mode);
      // The mask has to follow the mode set, which puts it back to all planes.
      rig->MapMask(c.mask);
    }
    const std::uint16_t at = 0x0FF0;  // across a page
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      by_bytes.Poke(c.segment, static_cast<std::uint16_t>(at + i), bytes[i]);
    }
    const std::uint64_t before = by_block.video->generation();
    by_block.memory.WriteBlock(c.segment, at, bytes);
    EXPECT_NE(by_block.video->generation(), before) << "the change must be seen";
    for (int plane = 0; plane < 4; ++plane) {
      // Two extra bytes on each side catch a block write that starts early or runs over.
      for (std::uint16_t offset = at - 2; offset < at + bytes.size() + 2; ++offset) {
        const std::uint8_t expected =
            c.segment == kText ? by_bytes.Peek(kText, offset) : by_bytes.ReadPlane(plane, offset);
        const std::uint8_t got =
            c.segment == kText ? by_block.Peek(kText, offset) : by_block.ReadPlane(plane, offset);
        ASSERT_EQ(got, expected) << "plane " << plane << " offset " << offset;
      }
    }
  }
}

TEST(EgaTest, ABytePairLandsAsTwoBytesWould) {
  // Inside a plane, at its last byte (the segment's offset wraps to 0), and in text mode.
  struct Case {
    std::uint8_t bios_mode;
    std::uint16_t segment;
    std::uint16_t offset;
  };
  const Case cases[] = {{0x0E, kPlanes, 0x1234}, {0x0E, kPlanes, 0xFFFF}, {0x03, kText, 0x0100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EgaRig by_bytes;
    EgaRig by_pair;
    for (EgaRig* rig : {&by_bytes, &by_pair}) {
      rig->video->SetMode(c.bios_mode);
      // Only planes 1 and 2 are enabled, so the pair must leave planes 0 and 3 untouched.
      rig->MapMask(0x06);
    }
    by_bytes.Poke(c.segment, c.offset, 0x3C);
    by_bytes.Poke(c.segment, static_cast<std::uint16_t>(c.offset + 1), 0xA1);
    by_pair.memory.WriteBytePair(c.segment, c.offset, 0x3C, 0xA1);
    // Both rigs took the same steps before, so equal counters mean a pair advances the generation
    // exactly as two single writes do.
    EXPECT_EQ(by_pair.video->generation(), by_bytes.video->generation());
    // For the case at 0xFFFF the cast brings the second offset round to 0, where the second byte
    // must land.
    for (const std::uint16_t offset : {c.offset, static_cast<std::uint16_t>(c.offset + 1)}) {
      for (int plane = 0; plane < 4; ++plane) {
        const bool text = c.segment == kText;
        ASSERT_EQ(text ? by_pair.Peek(kText, offset) : by_pair.ReadPlane(plane, offset),
                  text ? by_bytes.Peek(kText, offset) : by_bytes.ReadPlane(plane, offset))
            << "plane " << plane << " offset " << offset;
      }
    }
  }
}

TEST(EgaTest, EachPlaneCarriesItsOwnColourBit) {
  // One plane at a time over the whole byte: plane p alone lights colour 1 << p.
  const std::uint32_t colour_of_plane[4] = {0x0000AA, 0x00AA00, 0xAA0000, 0x555555};
  for (int p = 0; p < 4; ++p) {
    EgaRig ega;
    ega.MapMask(static_cast<std::uint8_t>(1 << p));
    ega.Poke(kPlanes, 80 * 199 + 79, 0xFF);
    const host::Frame frame = ega.Scan();
    EXPECT_EQ(Pixel(frame, 639, 199), colour_of_plane[p]) << "plane " << p;
    EXPECT_EQ(Pixel(frame, 631, 199), 0x000000u) << "plane " << p;
  }
}

TEST(EgaTest, SetModeClearsMemoryAndSwitchesTheDecodedWindow) {
  EgaRig ega;
  ega.Poke(kPlanes, 0x1234, 0x5A);
  // Setting the mode that is already active must still clear all four planes.
  ega.video->SetMode(0x0E);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(ega.ReadPlane(p, 0x1234), 0x00) << "plane " << p;
  // The mode set also puts Map Mask back to all planes.
  ega.Poke(kPlanes, 0, 0x81);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(ega.ReadPlane(p, 0), 0x81) << "plane " << p;
  EXPECT_EQ(ega.Peek(kText, 0), 0xFF) << "B800h is not decoded in graphics";

  ega.video->SetMode(0x03);
  EXPECT_EQ(ega.video->scan_mode(), ScanMode::kText80x25);
  EXPECT_EQ(ega.Peek(kText, 0), ' ');
  // Text cells are a character byte followed by an attribute byte, so 3999 is the attribute of the
  // last of 80 x 25 cells; 07h is light grey on black.
  EXPECT_EQ(ega.Peek(kText, 3999), 0x07);
  EXPECT_EQ(ega.Peek(kPlanes, 0), 0xFF) << "A000h is not decoded in text";
  ega.Poke(kPlanes, 5, 0x77);
  // The window cannot be read in text mode, so the plane's memory is inspected directly to show
  // that the poke was dropped.
  EXPECT_EQ(dynamic_cast<platform::Ega&>(*ega.video).plane(0)[5], 0x00) << "nor written in text";
  ega.video->SetMode(0x02);
  EXPECT_EQ(ega.video->scan_mode(), ScanMode::kText80x25);
}

}  // namespace
}  // namespace pp::test
