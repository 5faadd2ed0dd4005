#pragma once
// The Hercules driver: the adapter's 720 x 348 monochrome graphics, programmed through its own
// registers, with the 640 x 200 picture centred on it (74 lines down, 40 screen pixels in).
// Drawing and text are the CGA driver's, through this driver's line table.
#include <cstdint>

#include "display/driver.h"
#include "display/one_bit_drawing.h"

namespace pp::hercules {

void SetGraphicsMode(Program& p);
void RestoreTextMode(Program& p);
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

}  // namespace pp::hercules
