#include "display/pc1512_driver.h"

#include "display/four_plane_drawing.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "display/pointer_tables.h"
#include "display/screen_cells.h"
#include "program/program.h"

namespace pp::pc1512 {
namespace {

constexpr std::uint16_t kModeControlPort = 0x3D8;
constexpr std::uint16_t kColourSelectPort = 0x3D9;
constexpr std::uint16_t kWriteMaskPort = 0x3DD;
constexpr std::uint16_t kReadSelectPort = 0x3DE;
// Mode control for 640-pixel graphics with the display off, and on again.
constexpr std::uint8_t kDisplayOff = 0x13;
constexpr std::uint8_t kDisplayOn = 0x1B;
// The colour select's low four bits: the monitor shows all four planes.
constexpr std::uint8_t kAllPlanesShown = 0x0F;

constexpr std::uint8_t kGraphicsBiosMode = 0x06;
constexpr std::uint8_t kTextBiosMode = 0x02;
// Interrupt 15h function 0Bh with BX = 7, made before leaving graphics.
constexpr std::uint8_t kLeaveGraphicsFunction = 0x0B;
constexpr std::uint16_t kLeaveGraphicsBx = 7;

constexpr std::uint16_t kLineBytes = 80;
constexpr std::uint16_t kOddLineBank = 0x2000;

void SetWriteMask(Program& p, std::uint8_t mask) {
  p.machine.ports.Out(kWriteMaskPort, mask);
}

void SetReadSelect(Program& p, std::uint8_t plane) {
  p.machine.ports.Out(kReadSelectPort, plane);
}

// The pointer's pixels are colour 14: set in planes 3, 2 and 1, clear in plane 0.
constexpr ScreenCells kCells = {
    .cell_line_bytes = 2,
    .planes = 4,
    .select_write_planes = &SetWriteMask,
    .select_read_plane = &SetReadSelect,
    .pointer_shape = kPointerShape,
    .pointer_mask = kPointerMask,
    .pointer_planes = 0x0E,
};
static_assert(FitsPointerCell(kCells));

// A layout of `lines` lines: plane images of 80 x lines bytes, plane 3 first, each holding its
// even lines and then its odd lines, as the screen's two line banks do.
std::size_t PlaneImageBytes(std::uint16_t lines) {
  return std::size_t{kLineBytes} * lines;
}
std::size_t BackBufferLine(int plane, std::uint16_t line, std::uint16_t lines) {
  const std::size_t half = PlaneImageBytes(lines) / 2;
  return (3 - plane) * PlaneImageBytes(lines) + (line & 1u) * half +
         std::size_t{kLineBytes} * (line / 2u);
}

// One block copy per plane and line bank, plane 3 first.
void CopyPlanes(Program& p, std::uint16_t lines) {
  const std::size_t half = PlaneImageBytes(lines) / 2;
  for (int plane = 3; plane >= 0; --plane) {
    SetWriteMask(p, PlaneMask(plane));
    const std::size_t image = (3 - plane) * PlaneImageBytes(lines);
    CopyBackBufferToScreen(p, image, 0, half);
    CopyBackBufferToScreen(p, image + half, kOddLineBank, half);
  }
}

void SetGraphicsMode(Program& p) {
  // The BIOS clears the planes.
  p.machine.bios.SetVideoMode(kGraphicsBiosMode);
  p.machine.ports.Out(kColourSelectPort, kAllPlanesShown);
  p.input.PointerVisible = 0;
  for (std::uint16_t y = 0; y < kScreenLines; ++y) {
    p.display.RowAddressTable[y] =
        static_cast<std::uint16_t>(kLineBytes * (y / 2) + (y & 1u) * kOddLineBank);
  }
  p.display.text_mode = 0;
}

void RestoreTextMode(Program& p) {
  // What the machine does with the call is its own business; nothing is read back.
  p.machine.bios.SystemServices(kLeaveGraphicsFunction, kLeaveGraphicsBx);
  p.machine.bios.SetVideoMode(kTextBiosMode);
  p.input.PointerVisible = 0;
  p.display.text_mode = 1;
}

void DrawPictureAt(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                   std::uint16_t height) {
  four_plane::DrawPictureAt(p, kCells, x, y, width, height);
}

void DrawChar(Program& p, std::uint16_t glyph) {
  four_plane::DrawChar(p, kCells, glyph);
}

void ShowPictureWindow(Program& p) {
  PointerRuleBefore(p);
  CopyPlanes(p, kPictureWindowLines);
  PointerRuleAfter(p);
}

void DrawPictureWindow(Program& p) {
  four_plane::RenderIntoBackBuffer(p, kPictureWindowLines, &BackBufferLine);
}

void DrawFullScreenPicture(Program& p) {
  four_plane::RenderIntoBackBuffer(p, kScreenLines, &BackBufferLine);
}

void ShowFullScreen(Program& p) {
  PointerRuleBefore(p);
  // The display is off while the whole screen changes, so it appears at once.
  p.machine.ports.Out(kModeControlPort, kDisplayOff);
  CopyPlanes(p, kScreenLines);
  p.machine.ports.Out(kModeControlPort, kDisplayOn);
  PointerRuleAfter(p);
}

void ClearTextWindow(Program& p) {
  ClearTextWindowCells(p, kCells);
}

void DrawPointer(Program& p) {
  DrawPointerCell(p, kCells);
}

void ErasePointer(Program& p) {
  ErasePointerCell(p, kCells);
}

void SavePointerBackground(Program& p) {
  SavePointerCell(p, kCells);
}

}  // namespace

DisplayDriver DriverTemplate() {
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
