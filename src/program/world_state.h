#pragma once
// World tables and flags. The tables live in heap blocks with the files' byte layout; records are
// read and written field by field.
#include <cstdint>
#include <span>

namespace pp {

struct WorldState {
  std::uint16_t WorldBufferSegment = 0;
  std::span<std::uint8_t> WorldBuffer;     // DOS block of 125 paragraphs (2000 bytes)
  std::span<std::uint8_t> FlagTable;       // 256 flags
  std::span<std::uint8_t> PersonTable;     // 20 records of 4 bytes
  std::span<std::uint8_t> AnimationTable;  // 12 records of 28 bytes
  std::span<std::uint8_t> ZoneTable;       // 12 records of 14 bytes
  std::span<std::uint8_t> StateTable;      // 110 records of 108 bytes
  // The zero-run expander over WorldBuffer.
  std::uint16_t world_read_position = 0;
  std::uint16_t world_bytes_read = 0;
  std::uint8_t world_zeros_pending = 0;
};

}  // namespace pp
