#pragma once
// The drawing of the Tandy's 16-colour screen: two pixels a byte (the left one in the high
// nibble), 4-byte cell lines reached through RowAddressTable. Screen and logical pixels are the
// same, so each pixel takes the first colour of its ColourPair and nothing is dithered.
#include <array>
#include <cstdint>
#include <span>

namespace pp::packed {

// A cell line's 4 bytes: the first colour of each pixel's pair, two pixels a byte.
std::array<std::uint8_t, 4> RenderCellLine(std::span<const std::uint8_t, 32> table,
                                           std::span<const std::uint8_t, 4> cell_line);

}  // namespace pp::packed
