#pragma once
// The Tandy driver: BIOS mode 9, 320 x 200 in 16 colours at B800h, two pixels a byte (the left
// one in the high nibble) and four line banks. Screen and logical pixels are the same, so each
// pixel takes the first colour of its ColourPair and nothing is dithered.
#include <array>
#include <cstdint>
#include <span>

#include "display/driver.h"

namespace pp::tandy {

// The pointer: 8 lines of 4 bytes, an 8 x 8 ring of colour 14 around a black 4 x 4 square, the
// 2 x 2 pixels at each corner see-through (a mask nibble of Fh keeps the background).
inline constexpr std::array<std::uint8_t, 32> kPointerShape = {
    0x00, 0xEE, 0xEE, 0x00, 0x00, 0xEE, 0xEE, 0x00, 0xEE, 0x00, 0x00, 0xEE, 0xEE, 0x00, 0x00, 0xEE,
    0xEE, 0x00, 0x00, 0xEE, 0xEE, 0x00, 0x00, 0xEE, 0x00, 0xEE, 0xEE, 0x00, 0x00, 0xEE, 0xEE, 0x00,
};
inline constexpr std::array<std::uint8_t, 32> kPointerMask = {
    0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF,
};

// A cell line's 4 bytes: the first colour of each pixel's pair, two pixels a byte.
std::array<std::uint8_t, 4> RenderCellLine(std::span<const std::uint8_t, 32> table,
                                           std::span<const std::uint8_t, 4> cell_line);

// The driver's twelve operations, in slot order.
DisplayDriver DriverTemplate();

}  // namespace pp::tandy
