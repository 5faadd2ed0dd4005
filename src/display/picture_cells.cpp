#include "display/picture_cells.h"

#include "display/font.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace pp {

void WriteScreenWord(Program& p, std::uint16_t offset, std::uint16_t word) {
  // High byte first: the left eight pixels.
  p.machine.memory.WriteBytePair(p.display.VideoSegment, offset,
                                 static_cast<std::uint8_t>(word >> 8),
                                 static_cast<std::uint8_t>(word & 0xFF));
}

void WriteBackBufferWord(Program& p, std::size_t offset, std::uint16_t word) {
  WriteBackBufferByte(p, offset, static_cast<std::uint8_t>(word >> 8));
  WriteBackBufferByte(p, offset + 1, static_cast<std::uint8_t>(word & 0xFF));
}

void WriteBackBufferByte(Program& p, std::size_t offset, std::uint8_t value) {
  if (offset < p.display.BackBuffer.size()) p.display.BackBuffer[offset] = value;
}

void CopyBackBufferToScreen(Program& p, std::size_t back_offset, std::uint16_t video_offset,
                            std::size_t count) {
  const std::span<const std::uint8_t> back = p.display.BackBuffer;
  if (back_offset >= back.size()) return;
  count = std::min(count, back.size() - back_offset);
  p.machine.memory.WriteBlock(p.display.VideoSegment, video_offset,
                              back.subspan(back_offset, count));
}

namespace {

// Each bit of a byte twice side by side: a font line at the picture's doubled width.
constexpr std::array<std::uint16_t, 256> MakeDoubledBits() {
  std::array<std::uint16_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int bit = 0; bit < 8; ++bit) {
      if (b & (0x80u >> bit))
        table[b] = static_cast<std::uint16_t>(table[b] | 0xC000u >> (2 * bit));
    }
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> kDoubledBits = MakeDoubledBits();

}  // namespace

std::array<std::uint16_t, 8> DoubledGlyph(std::uint16_t glyph) {
  const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
  std::array<std::uint16_t, 8> lines{};
  for (int k = 0; k < 8; ++k) lines[k] = kDoubledBits[font[k]];
  return lines;
}

std::uint16_t LitWord(const CellColours& colours) {
  std::uint16_t word = 0;
  for (int i = 0; i < 16; ++i) {
    word = static_cast<std::uint16_t>(word | ((colours[i] >> 7) & 1u) << (15 - i));
  }
  return word;
}

PlaneWords MakePlaneWords(const CellColours& colours) {
  // Eight colours side by side in a 64-bit word, the first in the low byte.
  const auto eight = [&colours](std::size_t first) {
    std::uint64_t bytes = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bytes, colours.data() + first, sizeof bytes);
    } else {
      for (std::size_t i = 0; i < 8; ++i) bytes |= std::uint64_t{colours[first + i]} << (8 * i);
    }
    return bytes;
  };
  const std::uint64_t left = eight(0);
  const std::uint64_t right = eight(8);
  // Bit 4 + plane of each colour, one per byte, gathered into one byte by a multiplication with
  // the first colour in the top bit (the leftmost pixel).
  const auto gather = [](std::uint64_t bytes, int bit) {
    const std::uint64_t bits = (bytes >> bit) & 0x0101010101010101u;
    return static_cast<std::uint16_t>((bits * 0x8040201008040201u) >> 56);
  };
  PlaneWords words{};
  for (int plane = 0; plane < 4; ++plane) {
    words[plane] =
        static_cast<std::uint16_t>(gather(left, 4 + plane) << 8 | gather(right, 4 + plane));
  }
  return words;
}

const CellLinePlaneBits& PlaneBitsFor(CellLinePlaneBits& cache,
                                      std::span<const std::uint8_t, 32> table) {
  if (cache.made && std::memcmp(table.data(), cache.table.data(), table.size()) == 0) return cache;
  std::copy(table.begin(), table.end(), cache.table.begin());
  for (int left = 0; left < 2; ++left) {
    // Colour number n as two screen pixels: each plane's two bits, at bits 2p + 1 (the left
    // pixel) and 2p. A colour's plane p is its bit 4 + p.
    std::array<std::uint8_t, 16> pair{};
    for (int n = 0; n < 16; ++n) {
      const std::uint8_t first = table[2 * n + left];
      const std::uint8_t second = table[2 * n + (left ^ 1)];
      for (int plane = 0; plane < 4; ++plane) {
        pair[n] =
            static_cast<std::uint8_t>(pair[n] | ((first >> (4 + plane)) & 1) << (2 * plane + 1) |
                                      ((second >> (4 + plane)) & 1) << (2 * plane));
      }
    }
    for (int b = 0; b < 256; ++b) {
      std::uint64_t bits = 0;
      for (int plane = 0; plane < 4; ++plane) {
        const std::uint64_t high = (pair[b >> 4] >> (2 * plane)) & 3;
        const std::uint64_t low = (pair[b & 0x0F] >> (2 * plane)) & 3;
        bits |= (high << 2 | low) << (16 * plane + 12);
      }
      cache.bits[left][b] = bits;
    }
  }
  cache.made = true;
  return cache;
}

PlaneWords CellLinePlaneWords(CellLinePlaneBits& cache, std::span<const std::uint8_t, 32> table,
                              PairOrder order, std::span<const std::uint8_t, 4> cell_line) {
  return PlaneWordsOf(PlaneBitsFor(cache, table), order, cell_line);
}

}  // namespace pp
