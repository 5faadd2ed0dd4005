/*
 * Drives a screen of four colour planes that share the same addresses and are told apart by a
 * register set before the access. Pictures are rendered into BackBuffer as four plane images,
 * which ShowPlanes then copies out one plane at a time. SetGraphicsMode has to come first, as it
 * fills RowAddressTable. Cell drawing, text and pointer work go to shared functions that reach the
 * plane registers through kCells.
 */
#include "display/ega_driver.h"

#include "display/four_plane_drawing.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "display/pointer_tables.h"
#include "display/screen_cells.h"
#include "program/program.h"

namespace pp::ega {
namespace {

constexpr std::uint16_t kSequencerPort = 0x3C4;
constexpr std::uint8_t kMapMaskIndex = 2;
constexpr std::uint16_t kGraphicsControllerPort = 0x3CE;
constexpr std::uint8_t kReadMapSelectIndex = 4;

constexpr std::uint8_t kGraphicsBiosMode = 0x0E;
constexpr std::uint8_t kTextBiosMode = 0x03;
// Bits 4 and 5 of the equipment byte name the initial video mode.
constexpr std::uint8_t kEquipmentVideoBits = 0x30;

constexpr std::uint16_t kLineBytes = 80;
// BackBuffer plane images, plane 3 first.
constexpr std::size_t kWindowPlaneBytes = kPictureWindowLines * kLineBytes;  // 11520
// Four of these come to 64000 bytes, exactly the 4000 paragraphs BackBufferSize starts with.
constexpr std::size_t kFullPlaneBytes = kScreenLines * kLineBytes;           // 16000

void SetMapMask(Program& p, std::uint8_t mask) {
  WriteIndexedPort(p, kSequencerPort, kMapMaskIndex, mask);
}

// Takes a plane number, not a mask: reads come from one plane at a time, while SetMapMask can open
// several for writing.
void SetReadMapSelect(Program& p, std::uint8_t plane) {
  WriteIndexedPort(p, kGraphicsControllerPort, kReadMapSelectIndex, plane);
}

// The pointer's pixels are colour 14: set in planes 3, 2 and 1, clear in plane 0.
constexpr ScreenCells kCells = {
    .cell_line_bytes = 2,
    .planes = 4,
    .select_write_planes = &SetMapMask,
    .select_read_plane = &SetReadMapSelect,
    .pointer_shape = kPointerShape,
    .pointer_mask = kPointerMask,
    .pointer_planes = 0x0E,
};
static_assert(FitsPointerCell(kCells));

// Must precede the mode set, so that the BIOS does not find a monochrome display (both bits set)
// named there. The other bits are kept: 0x6D becomes 0x4D.
void ClearVideoBits(Program& p) {
  p.machine.bios.SetEquipmentByte(
      static_cast<std::uint8_t>(p.machine.bios.EquipmentByte() & ~kEquipmentVideoBits));
}

// A layout of `lines` lines: plane images of 80 x lines bytes, plane 3 first.
std::size_t BackBufferLine(int plane, std::uint16_t line, std::uint16_t lines) {
  return (3 - plane) * std::size_t{kLineBytes} * lines + std::size_t{kLineBytes} * line;
}

// ShowPictureWindow and ShowFullScreen: one block copy per plane, plane 3 first.
void ShowPlanes(Program& p, std::size_t plane_bytes) {
  PointerRuleBefore(p);
  for (int plane = 3; plane >= 0; --plane) {
    // Each image goes to screen offset 0, so without this the copies would overwrite one another.
    // The loop ends with plane 0 selected, and later writers must select their own planes.
    SetMapMask(p, PlaneMask(plane));
    CopyBackBufferToScreen(p, (3 - plane) * plane_bytes, 0, plane_bytes);
  }
  PointerRuleAfter(p);
}

}  // namespace

void SetGraphicsMode(Program& p) {
  ClearVideoBits(p);
  // The BIOS clears the planes.
  p.machine.bios.SetVideoMode(kGraphicsBiosMode);
  p.input.PointerVisible = 0;
  for (std::uint16_t y = 0; y < kScreenLines; ++y) {
    p.display.RowAddressTable[y] = static_cast<std::uint16_t>(kLineBytes * y);
  }
  p.display.text_mode = 0;
}

void RestoreTextMode(Program& p) {
  ClearVideoBits(p);
  p.machine.bios.SetVideoMode(kTextBiosMode);
  // Comes after the mode set, which loads a cursor shape of its own.
  p.machine.bios.SetCursorShape(6, 7);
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
  // Fits only what DrawPictureWindow rendered: plane 2 is read from 11520, whereas a full-screen
  // picture keeps it at 16000.
  ShowPlanes(p, kWindowPlaneBytes);
}

void DrawPictureWindow(Program& p) {
  four_plane::RenderIntoBackBuffer(p, kPictureWindowLines, &BackBufferLine);
}

void DrawFullScreenPicture(Program& p) {
  four_plane::RenderIntoBackBuffer(p, kScreenLines, &BackBufferLine);
}

void ShowFullScreen(Program& p) {
  ShowPlanes(p, kFullPlaneBytes);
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

}  // namespace pp::ega
