/*
 * Supplies the operations for a one-bit screen whose even and odd lines sit in two separate banks.
 * Pictures go through BackBuffer: a Draw operation renders them there, with BackBufferLine placing
 * each line, and the matching Show operation copies the two halves to the banks. Both must use the
 * same line count, since it decides where the odd half starts. SetGraphicsMode has to run first,
 * as it fills RowAddressTable.
 */
#include "display/cga_driver.h"

#include "display/one_bit_drawing.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "program/program.h"

namespace pp::cga {
namespace {

constexpr std::uint8_t kGraphicsBiosMode = 0x06;
constexpr std::uint8_t kTextBiosMode = 0x03;
constexpr std::uint16_t kLineBytes = 80;
constexpr std::uint16_t kOddLineBank = 0x2000;

// BackBuffer keeps the screen's split: the even lines of the layout, then its odd lines.
std::size_t BackBufferLine(std::uint16_t line, std::uint16_t lines) {
  const std::size_t odd_half = std::size_t{kLineBytes / 2} * lines;
  return (line & 1u) * odd_half + std::size_t{kLineBytes} * (line / 2u);
}

// Both halves of a layout of `lines` lines, each a block copy to its line bank.
void ShowHalves(Program& p, std::uint16_t lines) {
  PointerRuleBefore(p);
  const std::size_t half = std::size_t{kLineBytes / 2} * lines;
  CopyBackBufferToScreen(p, 0, 0, half);
  CopyBackBufferToScreen(p, half, kOddLineBank, half);
  PointerRuleAfter(p);
}

void SetGraphicsMode(Program& p) {
  // The BIOS clears both line banks.
  p.machine.bios.SetVideoMode(kGraphicsBiosMode);
  // The mode set wiped the pointer along with the picture, so none is left to erase.
  p.input.PointerVisible = 0;
  for (std::uint16_t y = 0; y < kScreenLines; ++y) {
    p.display.RowAddressTable[y] =
        static_cast<std::uint16_t>(kLineBytes * (y / 2) + (y & 1u) * kOddLineBank);
  }
  p.display.text_mode = 0;
}

void RestoreTextMode(Program& p) {
  p.machine.bios.SetVideoMode(kTextBiosMode);
  p.input.PointerVisible = 0;
  p.display.text_mode = 1;
}

void ShowPictureWindow(Program& p) {
  ShowHalves(p, kPictureWindowLines);
}

void DrawPictureWindow(Program& p) {
  one_bit::RenderIntoBackBuffer(p, kPictureWindowLines, &BackBufferLine);
}

void DrawFullScreenPicture(Program& p) {
  one_bit::RenderIntoBackBuffer(p, kScreenLines, &BackBufferLine);
}

void ShowFullScreen(Program& p) {
  ShowHalves(p, kScreenLines);
}

}  // namespace

DisplayDriver DriverTemplate() {
  return {
      .SetGraphicsMode = &SetGraphicsMode,
      .RestoreTextMode = &RestoreTextMode,
      .DrawPictureAt = &one_bit::DrawPictureAt,
      .DrawChar = &one_bit::DrawChar,
      .ShowPictureWindow = &ShowPictureWindow,
      .DrawPictureWindow = &DrawPictureWindow,
      .DrawFullScreenPicture = &DrawFullScreenPicture,
      .ShowFullScreen = &ShowFullScreen,
      .ClearTextWindow = &one_bit::ClearTextWindow,
      .DrawPointer = &one_bit::DrawPointer,
      .ErasePointer = &one_bit::ErasePointer,
      .SavePointerBackground = &one_bit::SavePointerBackground,
  };
}

}  // namespace pp::cga
