#pragma once
// What the BIOS leaves in a text buffer when it sets a text mode: every cell a space in the
// normal attribute (07h, light grey on black).
#include <cstdint>
#include <span>

namespace pp::platform {

inline constexpr std::uint8_t kBlankChar = 0x20;
inline constexpr std::uint8_t kNormalAttribute = 0x07;

inline void FillBlankText(std::span<std::uint8_t> cells) {
  for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
    cells[i] = kBlankChar;
    cells[i + 1] = kNormalAttribute;
  }
}

}  // namespace pp::platform
