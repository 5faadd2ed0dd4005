/*
 * Expands packed colour numbers into screen pixels: each nibble picks a two-byte pair from the
 * table, and the order decides which byte goes left.
 */
#include "display/cell_colours.h"

#include "program/program.h"

namespace pp {

std::span<const std::uint8_t, 32> SelectedColourTable(const Program& p) {
  // Any nonzero ColourSet selects the second 32 bytes.
  const std::size_t start = p.pictures.ColourSet == 0 ? 0 : 32;
  return std::span<const std::uint8_t, 32>(p.display.ColourFile.data() + start, 32);
}

CellColours MakeCellColours(std::span<const std::uint8_t, 32> table, PairOrder order,
                            std::span<const std::uint8_t, 4> cell_line) {
  CellColours colours{};
  for (std::size_t b = 0; b < 4; ++b) {
    const std::uint8_t high = cell_line[b] >> 4;
    const std::uint8_t low = cell_line[b] & 0x0F;
    // With order {0, 1}, byte 0x3A yields table entries 6, 7, 20 and 21; with {1, 0} it yields 7,
    // 6, 21 and 20.
    colours[4 * b + 0] = table[2 * high + order.left];
    colours[4 * b + 1] = table[2 * high + order.right];
    colours[4 * b + 2] = table[2 * low + order.left];
    colours[4 * b + 3] = table[2 * low + order.right];
  }
  return colours;
}

}  // namespace pp
