#pragma once
// What the BIOS leaves in a text buffer when it sets a text mode: every cell a space in the
// normal attribute (07h, light grey on black).
#include <cstdint>
#include <span>

namespace pp::platform {

inline constexpr std::uint8_t kBlankChar = 0x20;
inline constexpr std::uint8_t kNormalAttribute = 0x07;

// Interrupt 10h function 01h's scan lines; each text mode set puts back the adapter's default.
struct CursorShape {
  std::uint8_t start_line = 6;
  std::uint8_t end_line = 7;
};
inline constexpr CursorShape kColourCursor = {6, 7};
inline constexpr CursorShape kMonoCursor = {11, 12};

inline void FillBlankText(std::span<std::uint8_t> cells) {
  for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
    cells[i] = kBlankChar;
    cells[i + 1] = kNormalAttribute;
  }
}

}  // namespace pp::platform
