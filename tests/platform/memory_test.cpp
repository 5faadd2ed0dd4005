/*
 * Checks the layers of a machine's memory: segmented addresses with devices mapped into them, the
 * DOS paragraph pool and the near heap. Test devices stand in for video memory and record what
 * reaches them by linear address, so a test can compare the device's view with the program's. Most
 * cases sit right at a boundary, such as a segment's wrap, a window's end or an exactly full pool,
 * because that is where a block write or an allocation can go astray.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "platform/address_space.h"
#include "platform/dos_memory.h"
#include "platform/near_heap.h"

namespace pp::platform {
namespace {

// A video window double that remembers writes by linear address and answers reads from them.
class FakeVideo : public MemoryHandler {
 public:
  std::uint8_t Read(std::uint32_t linear) override {
    // Looks up with find, not with the index operator, which would insert an entry for each
    // address read. The map must hold written addresses alone, since tests count and compare its
    // contents.
    const auto found = bytes.find(linear);
    return found == bytes.end() ? 0x00 : found->second;
  }
  void Write(std::uint32_t linear, std::uint8_t value) override { bytes[linear] = value; }
  std::map<std::uint32_t, std::uint8_t> bytes;
};

TEST(AddressSpaceTest, WordsAreLittleEndianAndWrapInTheirSegment) {
  AddressSpace memory;
  memory.Write16(0x1234, 0x0010, 0xBEEF);
  EXPECT_EQ(memory.Read8(0x1234, 0x0010), 0xEF);
  EXPECT_EQ(memory.Read8(0x1234, 0x0011), 0xBE);
  // The same byte through another segment:offset.
  EXPECT_EQ(memory.Read8(0x1235, 0x0000), 0xEF);

  // The high byte of a word at offset FFFFh is at offset 0 of the same segment.
  memory.Write16(0x2000, 0xFFFF, 0x1357);
  EXPECT_EQ(memory.Read8(0x2000, 0xFFFF), 0x57);
  EXPECT_EQ(memory.Read8(0x2000, 0x0000), 0x13);
  // Linear 30000h is where the high byte would land if the address ran on past 2FFFFh instead of
  // wrapping.
  EXPECT_EQ(memory.Read8(0x3000, 0x0000), 0x00);
  EXPECT_EQ(memory.Read16(0x2000, 0xFFFF), 0x1357);
}

TEST(AddressSpaceTest, MappedPagesGoToTheirDeviceAndTheRestFloats) {
  AddressSpace memory;
  FakeVideo video;
  // The end address is exclusive: BBFFFh is the last byte mapped, and BC000h already belongs to
  // nobody.
  memory.Map(0xB8000, 0xBC000, &video);
  memory.Write8(0xB800, 0x0001, 0x42);
  EXPECT_EQ(video.bytes.at(0xB8001), 0x42);
  EXPECT_EQ(memory.Read8(0xB800, 0x0001), 0x42);
  // Just past the mapped 16 KB, and below it: nothing answers.
  memory.Write8(0xBC00, 0x0000, 0x99);
  EXPECT_EQ(video.bytes.count(0xBC000), 0u);
  EXPECT_EQ(memory.Read8(0xBC00, 0x0000), 0xFF);
  EXPECT_EQ(memory.Read8(0xB000, 0x0000), 0xFF);
  memory.UnmapAll();
  // The device still holds 42h at this address, so reading FFh shows that it is no longer asked.
  EXPECT_EQ(memory.Read8(0xB800, 0x0001), 0xFF);
}

// The same as FakeVideo, noting each block it is handed.
class BlockVideo : public FakeVideo {
 public:
  void WriteBlock(std::uint32_t linear, std::span<const std::uint8_t> block) override {
    blocks.push_back({linear, block.size()});
    // Passes the block on to the inherited handling, which must end in Write for each byte, or the
    // recorded bytes would not match those of the other device.
    FakeVideo::WriteBlock(linear, block);
  }
  std::vector<std::pair<std::uint32_t, std::size_t>> blocks;
};

TEST(AddressSpaceTest, ABlockWritesWhatItsBytesOneByOneWouldAcrossEveryBoundary) {
  struct Case {
    std::uint16_t segment;
    std::uint16_t offset;
    const char* across;
  };
  const Case cases[] = {
      {0x1000, 0xFFF0, "the offset's wrap within the segment"},
      {0x9FFF, 0x0008, "the end of conventional memory"},
      {0xA000, 0x0FF0, "a page of video memory"},
      {0xB000, 0xFFF8, "the end of the mapped window"},
      {0xFFFF, 0x0008, "1 MB, back to address 0"},
  };
  // Forty bytes are enough to cross each boundary, which lies 8 or 16 bytes from the start of its
  // case.
  std::vector<std::uint8_t> bytes(40);
  // The values run from 31h to A6h without repeating or overflowing, so a misplaced byte shows.
  // None is 00h or FFh, so a lost byte cannot pass for blank memory or an empty bus.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x31 + 3 * i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.across);
    AddressSpace by_bytes;
    AddressSpace by_block;
    FakeVideo video_by_bytes;
    BlockVideo video_by_block;
    by_bytes.Map(0xA0000, 0xC0000, &video_by_bytes);
    by_block.Map(0xA0000, 0xC0000, &video_by_block);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // The cast wraps the offset at 64 KB, as the block write has to do by itself.
      by_bytes.Write8(c.segment, static_cast<std::uint16_t>(c.offset + i), bytes[i]);
    }
    by_block.WriteBlock(c.segment, c.offset, bytes);
    EXPECT_EQ(video_by_block.bytes, video_by_bytes.bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto offset = static_cast<std::uint16_t>(c.offset + i);
      EXPECT_EQ(by_block.Read8(c.segment, offset), by_bytes.Read8(c.segment, offset)) << i;
    }
    // A device is never handed bytes past the page its block starts in.
    for (const auto& [linear, size] : video_by_block.blocks) {
      // The remainder is the block's place within its 4 KB page. Starting at FF0h, for example, a
      // block may hold at most 10h bytes.
      EXPECT_LE(linear % 0x1000 + size, 0x1000u);
    }
  }
}

TEST(AddressSpaceTest, ConventionalSpansStopAtTheEndOfConventionalMemory) {
  AddressSpace memory;
  // The span is a view of the memory itself, not a copy: the byte stored through it is read back
  // by address.
  auto block = memory.Conventional(0x1800, 16);
  ASSERT_EQ(block.size(), 16u);
  block[3] = 0xA5;
  EXPECT_EQ(memory.Read8(0x1800, 3), 0xA5);
  // Segment 9FF0h starts at linear 9FF00h, so 100h bytes remain before A0000h and the request for
  // 1000h is cut to that.
  EXPECT_EQ(memory.Conventional(0x9FF0, 0x1000).size(), 0x100u);
  EXPECT_TRUE(memory.Conventional(0xA000, 16).empty());
}

TEST(DosMemoryTest, AllocatesInTurnThenRefusesWithDosErrors) {
  DosMemory dos(0x1000, 0x300);
  const DosResult first = dos.Allocate(0x100);
  const DosResult second = dos.Allocate(0x180);
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  // The values are segments and follow each other without a gap: 1000h plus 100h gives 1100h, and
  // another 180h gives 1280h for the last block.
  EXPECT_EQ(first.value, 0x1000);
  EXPECT_EQ(second.value, 0x1100);
  EXPECT_EQ(dos.FreeParagraphs(), 0x80u);

  EXPECT_EQ(dos.Allocate(0x81).error, kDosInsufficientMemory);
  // A refusal takes nothing, so what is left can still be had.
  const DosResult rest = dos.Allocate(0x80);
  ASSERT_TRUE(rest.ok());
  EXPECT_EQ(rest.value, 0x1280);

  DosMemory destroyed(0x1000, 0x300);
  destroyed.DestroyArena();
  // Even one paragraph is refused with 300h free, and with a different error from a full pool.
  EXPECT_EQ(destroyed.Allocate(1).error, kDosMemoryControlBlocksDestroyed);
}

TEST(NearHeapTest, RefusesABlockThatDoesNotFit) {
  NearHeap heap(100);
  const auto a = heap.Allocate(60);
  const auto b = heap.Allocate(40);
  ASSERT_TRUE(a.has_value());
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(*a, 0);
  EXPECT_EQ(*b, 60);
  // 60 and 40 fill the heap to its last byte, so the limit itself may be reached but not passed.
  EXPECT_FALSE(heap.Allocate(1).has_value());
  EXPECT_EQ(heap.UsedBytes(), 100u);

  // Blocks are separate storage, zeroed, and a span never reaches past the heap.
  heap.At(*a, 60)[59] = 0x77;
  // Offset 59 is the last byte of the first block and 60 the first of the second, so a block
  // placed one byte too low would show 77h here.
  EXPECT_EQ(heap.At(*b, 40)[0], 0x00);
  // From offset 60 there are 40 bytes left of 100, so the longer request is shortened. An offset
  // right at the limit gives an empty span.
  EXPECT_EQ(heap.At(*b, 1000).size(), 40u);
  EXPECT_TRUE(heap.At(100, 1).empty());
}

}  // namespace
}  // namespace pp::platform
