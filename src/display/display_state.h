#pragma once
// Driver table, screen geometry and colour model.
#include <array>
#include <cstdint>
#include <span>

namespace pp {

struct Program;

// The twelve display operations, in slot order. Arguments are 16-bit words.
struct DisplayDriver {
  void (*SetGraphicsMode)(Program&) = nullptr;
  void (*RestoreTextMode)(Program&) = nullptr;
  void (*DrawPictureAt)(Program&, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                        std::uint16_t height) = nullptr;
  void (*DrawChar)(Program&, std::uint16_t glyph) = nullptr;
  void (*ShowPictureWindow)(Program&) = nullptr;
  void (*DrawPictureWindow)(Program&) = nullptr;
  void (*DrawFullScreenPicture)(Program&) = nullptr;
  void (*ShowFullScreen)(Program&) = nullptr;
  void (*ClearTextWindow)(Program&) = nullptr;
  void (*DrawPointer)(Program&) = nullptr;
  void (*ErasePointer)(Program&) = nullptr;
  void (*SavePointerBackground)(Program&) = nullptr;
};

struct DisplayState {
  DisplayDriver Driver;  // filled with the EGA driver when the program starts
  std::uint16_t VideoSegment = 0xA000;
  std::uint16_t BackBufferSize = 4000;  // paragraphs
  std::uint16_t LineBufferSize = 4000;  // paragraphs
  std::uint16_t BackBufferSegment = 0;
  std::span<std::uint8_t> BackBuffer;
  std::array<std::uint16_t, 200> RowAddressTable{};
  std::array<std::uint8_t, 64> ColourFile{};
  // Drivers' work areas (pointer save areas and the like) are added here by the drivers.
};

}  // namespace pp
