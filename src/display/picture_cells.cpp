#include "display/picture_cells.h"

#include "interaction/font.h"

namespace pp {

void WriteScreenWord(Program& p, std::uint16_t offset, std::uint16_t word) {
  p.machine.memory.Write8(p.display.VideoSegment, offset, static_cast<std::uint8_t>(word >> 8));
  p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(offset + 1),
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
  for (std::size_t i = 0; i < count; ++i) {
    p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(video_offset + i),
                            back[back_offset + i]);
  }
}

std::array<std::uint16_t, 8> DoubledGlyph(std::uint16_t glyph) {
  const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
  std::array<std::uint16_t, 8> lines{};
  for (int k = 0; k < 8; ++k) {
    for (int bit = 0; bit < 8; ++bit) {
      if (font[k] & (0x80u >> bit)) {
        lines[k] = static_cast<std::uint16_t>(lines[k] | 0xC000u >> (2 * bit));
      }
    }
  }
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
  PlaneWords words{};
  for (int i = 0; i < 16; ++i) {
    for (int plane = 0; plane < 4; ++plane) {
      const unsigned bit = (colours[i] >> (4 + plane)) & 1u;
      words[plane] = static_cast<std::uint16_t>(words[plane] | bit << (15 - i));
    }
  }
  return words;
}

}  // namespace pp
