#pragma once
// The pointer of the 640-pixel drivers: 8 rows of 16 screen pixels, two bytes a row (left byte
// first, bit 7 leftmost). A black patch with ragged corners, four bars around a see-through hole.
#include <array>
#include <cstdint>

namespace pp {

// The lit pixels.
inline constexpr std::array<std::uint8_t, 16> kPointerShape = {
    0x00, 0x00, 0x03, 0xC0, 0x03, 0xC0, 0x38, 0x1C, 0x38, 0x1C, 0x03, 0xC0, 0x03, 0xC0, 0x00, 0x00,
};
// A 1 bit lets the background show through.
inline constexpr std::array<std::uint8_t, 16> kPointerMask = {
    0xF0, 0x0F, 0xE0, 0x07, 0x80, 0x01, 0x07, 0xE0, 0x07, 0xE0, 0x80, 0x01, 0xF0, 0x0F, 0xF8, 0x1F,
};

}  // namespace pp
