#pragma once
// The Amstrad PC1512 driver: BIOS mode 6 on the PC1512's four colour planes at B800h, in the
// CGA's line layout, behind a plane write mask (3DDh) and a plane read select (3DEh). Otherwise
// the EGA driver: both colours of each ColourPair, the same text and the same pointer.
#include <cstdint>

#include "display/driver.h"

namespace pp::pc1512 {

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

}  // namespace pp::pc1512
