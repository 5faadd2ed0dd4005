#pragma once
// The CGA driver: BIOS mode 6, 640 x 200 with one bit per screen pixel at B800h, even lines from
// offset 0 and odd lines from 2000h. Colours reduce to black, white and their checkerboard.
#include <cstdint>

#include "display/driver.h"
#include "display/one_bit_drawing.h"

namespace pp::cga {

void SetGraphicsMode(Program& p);
void RestoreTextMode(Program& p);
// Drawing through RowAddressTable is the Hercules driver's too.
using one_bit::DrawChar;
using one_bit::DrawPictureAt;
void ShowPictureWindow(Program& p);
void DrawPictureWindow(Program& p);
void DrawFullScreenPicture(Program& p);
void ShowFullScreen(Program& p);
using one_bit::ClearTextWindow;
using one_bit::DrawPointer;
using one_bit::ErasePointer;
using one_bit::SavePointerBackground;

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

}  // namespace pp::cga
