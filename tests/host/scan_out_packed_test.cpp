/*
 * Fills video memory with a noise pattern in each graphics mode, then compares two renderings of
 * the same adapter state: the packed, palette-indexed frame from ScanOutPacked, expanded to
 * colours here, and the rig's full scan. Text modes and a blanked display must give no packed
 * frame at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "../platform/video_rig.h"
#include "host/scan_out.h"

namespace pp::test {
namespace {

// The packed frame's pixels as colours, pixel by pixel, to set against ScanOut's.
host::Frame Unpacked(const host::PackedFrame& packed) {
  host::Frame frame{packed.width, packed.height, {}};
  // Taken from the buffer size, so any padding at the end of a row is included in the stride.
  const std::size_t row_bytes = packed.rows.size() / packed.height;
  const int per_byte = 8 / packed.bits;
  for (int y = 0; y < packed.height; ++y) {
    for (int x = 0; x < packed.width; ++x) {
      const std::uint8_t byte = packed.rows[y * row_bytes + x / per_byte];
      // The leftmost pixel sits in the highest bits. With 4 bits a pixel, x = 0 shifts by 4 and x
      // = 1 by 0.
      const int shift = 8 - packed.bits * (x % per_byte + 1);
      const unsigned colour = (byte >> shift) & ((1u << packed.bits) - 1);
      // at() throws on an index beyond the palette, so a bad pixel fails the test instead of
      // reading stray memory.
      frame.rgb.push_back(packed.palette.at(colour));
    }
  }
  return frame;
}

// Bytes that differ from line to line and bank to bank, so a row from the wrong place shows.
std::uint8_t Noise(std::uint32_t i) {
  // The product wraps at 32 bits and bits 13 to 20 are kept: 0 gives 0, 1 gives 187 and 5 gives
  // 171.
  return static_cast<std::uint8_t>((i * 2654435761u) >> 13);
}

struct Case {
  std::string name;
  AdapterKind kind;
  std::function<void(VideoRig&)> enter_graphics;
  std::uint16_t segment;
  int planes;  // written one at a time through the plane mask (EGA, PC1512), or 0
};

TEST(ScanOutPackedTest, EveryGraphicsModeGivesScanOutsPixels) {
  const Case cases[] = {
      {"EGA", AdapterKind::kEga, [](VideoRig& r) { r.video->SetMode(0x0E); }, 0xA000, 4},
      {"CGA", AdapterKind::kCga,
       [](VideoRig& r) {
         r.video->SetMode(0x06);
         r.Out(0x3D9, 0x0C);
       },
       0xB800, 0},
      {"PC1512, three planes shown", AdapterKind::kPc1512,
       [](VideoRig& r) {
         r.video->SetMode(0x06);
         // Bits 0, 1 and 3 are set, yet the loop below fills all four planes, so one plane holds
         // data that is not shown.
         r.Out(0x3D9, 0x0B);
       },
       0xB800, 4},
      {"Tandy", AdapterKind::kTandy, [](VideoRig& r) { r.video->SetMode(0x09); }, 0xB800, 0},
      {"Hercules", AdapterKind::kHercules, EnterHerculesGraphics, 0xB000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoRig rig(c.kind);
    c.enter_graphics(rig);
    // Adapters with 0 planes still need one pass to fill their memory.
    for (int plane = 0; plane < (c.planes == 0 ? 1 : c.planes); ++plane) {
      const auto mask = static_cast<std::uint8_t>(1 << plane);
      if (c.kind == AdapterKind::kEga) {
        rig.Out(0x3C4, 2);  // the map mask
        rig.Out(0x3C5, mask);
      }
      if (c.kind == AdapterKind::kPc1512) rig.Out(0x3DD, mask);
      for (std::uint32_t i = 0; i < 0x8000; ++i) {
        // The plane number stays below 5, so no two pairs of offset and plane share a seed.
        rig.Poke(c.segment, static_cast<std::uint16_t>(i), Noise(i * 5 + plane));
      }
    }
    const std::optional<host::PackedFrame> packed = host::ScanOutPacked(*rig.video);
    ASSERT_TRUE(packed.has_value());
    const host::Frame frame = rig.Scan();
    const host::Frame unpacked = Unpacked(*packed);
    EXPECT_EQ(unpacked.width, frame.width);
    EXPECT_EQ(unpacked.height, frame.height);
    EXPECT_TRUE(unpacked.rgb == frame.rgb);
  }
}

TEST(ScanOutPackedTest, TextModesAndABlankedPictureAreLeftToScanOut) {
  VideoRig ega(AdapterKind::kEga);
  ega.video->SetMode(0x03);
  EXPECT_FALSE(host::ScanOutPacked(*ega.video).has_value());
  VideoRig cga(AdapterKind::kCga);
  cga.video->SetMode(0x06);
  // 0x1E is the usual mode 6 value; taking away the display bit, 0x08, leaves 0x16.
  cga.Out(0x3D8, 0x16);  // mode 6 with the display bit clear
  EXPECT_FALSE(host::ScanOutPacked(*cga.video).has_value());
}

}  // namespace
}  // namespace pp::test
