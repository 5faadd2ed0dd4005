#pragma once
// The colours a monitor shows for the emulated adapters, as 0xRRGGBB.
#include <array>
#include <cstdint>

namespace pp::host {

// The 16 RGBI colours; colour 6 is brown, as the colour monitors' own circuit makes dark yellow.
inline constexpr std::array<std::uint32_t, 16> kRgbiPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The monochrome modes; the desktop may tint them.
inline constexpr std::uint32_t kMonoBlack = 0x000000;
inline constexpr std::uint32_t kMonoWhite = 0xFFFFFF;

}  // namespace pp::host
