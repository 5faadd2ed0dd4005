#pragma once
// What the tests of every driver share: the background they fill video memory with, and
// DrawChar's cursor cases.
#include <cstddef>
#include <cstdint>

#include "program/program.h"

namespace pp::testing {

// A different byte in every place and plane, so that a byte from the wrong place cannot pass.
inline std::uint8_t Background(int plane, std::size_t offset) {
  return static_cast<std::uint8_t>(offset * 7 + offset / 251 + plane * 61 + 1);
}
inline std::uint8_t Background(std::size_t offset) {
  return Background(0, offset);
}

// DrawChar at TextCursor `from` leaves it at `to`, and draws only if the cell is on the grid.
struct CursorCase {
  CellPosition from;
  CellPosition to;
  bool drawn;
};
inline constexpr CursorCase kCursorCases[] = {
    {{0, 0}, {0, 1}, true},    {{5, 39}, {6, 0}, true},  {{24, 39}, {24, 0}, true},
    {{25, 3}, {25, 4}, false}, {{7, 40}, {8, 0}, false},
};

}  // namespace pp::testing
