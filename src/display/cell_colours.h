#pragma once
// The first half of rendering one cell line, shared by the 640-pixel drivers: 8 colour numbers
// of LineBuffer become 16 screen-pixel colour bytes through the selected ColourTable.
#include <array>
#include <cstdint>
#include <span>

namespace pp {

struct Program;

// The ColourTable that ColourSet selects: ColourPair k is its bytes 2k (first colour) and 2k + 1.
std::span<const std::uint8_t, 32> SelectedColourTable(const Program& p);

// Which colour of a pair goes to the left screen pixel and which to the right, fixed per line:
// the first colour leads on even lines, the second on odd ones.
struct PairOrder {
  std::uint8_t left;
  std::uint8_t right;
};
constexpr PairOrder LinePairOrder(std::uint32_t line) {
  const auto odd = static_cast<std::uint8_t>(line & 1);
  return {odd, static_cast<std::uint8_t>(odd ^ 1)};
}

// The colour bytes of the 16 screen pixels of one cell line, left to right.
using CellColours = std::array<std::uint8_t, 16>;

// The cell line's 4 bytes hold 8 colour numbers, high nibble first.
CellColours MakeCellColours(std::span<const std::uint8_t, 32> table, PairOrder order,
                            std::span<const std::uint8_t, 4> cell_line);

}  // namespace pp
