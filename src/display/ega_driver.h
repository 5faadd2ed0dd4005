#pragma once
// The EGA driver: BIOS mode 0Eh, 640 x 200 in four planes at A000h, each logical pixel two screen
// pixels in the two colours of its ColourPair. DisplayDriver holds it from the start.
#include <cstdint>

#include "display/driver.h"

namespace pp::ega {

// Public, unlike the other drivers' operations: tests elsewhere draw through the EGA's directly.
void SetGraphicsMode(Program& p);
void RestoreTextMode(Program& p);
void DrawPictureAt(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                   std::uint16_t height);
void DrawChar(Program& p, std::uint16_t glyph);
void ShowPictureWindow(Program& p);
void DrawPictureWindow(Program& p);
void DrawFullScreenPicture(Program& p);
void ShowFullScreen(Program& p);
void ClearTextWindow(Program& p);
void DrawPointer(Program& p);
void ErasePointer(Program& p);
void SavePointerBackground(Program& p);

// The twelve operations in slot order.
constexpr DisplayDriver DriverTemplate() {
  return {
      .SetGraphicsMode = &SetGraphicsMode,
      .RestoreTextMode = &RestoreTextMode,
      .DrawPictureAt = &DrawPictureAt,
      .DrawChar = &DrawChar,
      .ShowPictureWindow = &ShowPictureWindow,
      .DrawPictureWindow = &DrawPictureWindow,
      .DrawFullScreenPicture = &DrawFullScreenPicture,
      .ShowFullScreen = &ShowFullScreen,
      .ClearTextWindow = &ClearTextWindow,
      .DrawPointer = &DrawPointer,
      .ErasePointer = &ErasePointer,
      .SavePointerBackground = &SavePointerBackground,
  };
}

}  // namespace pp::ega
