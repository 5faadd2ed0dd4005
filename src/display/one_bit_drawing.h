#pragma once
// The drawing the CGA and Hercules share (kOneBitFamily): one bit per screen pixel, two screen
// pixels per logical pixel, one 16-bit word per cell line reached through RowAddressTable,
// black-and-white text (TextColour 15 white on black, any other black on white) and the
// single-plane pointer with its lit pixels white.
#include <cstdint>
#include <span>

#include "display/cell_colours.h"
#include "display/pointer_tables.h"
#include "display/screen_cells.h"

namespace pp {

inline constexpr ScreenCells kOneBitCells = OnePlaneCells(2, kPointerShape, kPointerMask);
static_assert(FitsPointerCell(kOneBitCells));

}  // namespace pp

namespace pp::one_bit {

// A cell line's word: the line's pair order, then lit where bit 7 of the colour byte is set.
std::uint16_t RenderCellLine(std::span<const std::uint8_t, 32> table, PairOrder order,
                             std::span<const std::uint8_t, 4> cell_line);

}  // namespace pp::one_bit
