/*
 * Draws pictures, glyphs and the pointer on a four-bank screen that packs two pixels into a byte,
 * and hands these operations out as a table of function pointers. SetGraphicsMode has to run
 * before graphics are drawn, since it fills RowAddressTable, which gives both screen and
 * BackBuffer addresses. Whole pictures take two steps: a Draw call renders into BackBuffer, then a
 * Show call copies the lines out. DrawPictureAt and DrawChar write straight to video memory, with
 * the same pointer rule calls around their writes as the Show calls.
 */
#include "display/tandy_driver.h"

#include "display/cell_colours.h"
#include "display/cursors.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "display/screen_cells.h"
#include "display/text_screen.h"
#include "interaction/font.h"
#include "program/program.h"

namespace pp::tandy {
namespace {

constexpr std::uint8_t kGraphicsBiosMode = 0x09;
constexpr std::uint8_t kTextBiosMode = 0x03;
constexpr std::uint16_t kLineBytes = 160;
constexpr std::uint16_t kBankBytes = 0x2000;
constexpr std::uint16_t kCellLineBytes = 4;

// One plane of 4-byte cell lines, no registers; the pointer's ring is in its own colour.
constexpr ScreenCells kCells = {
    .cell_line_bytes = kCellLineBytes,
    .planes = 1,
    .select_write_planes = nullptr,
    .select_read_plane = nullptr,
    .pointer_shape = kPointerShape,
    .pointer_mask = kPointerMask,
    .pointer_planes = 0x01,
};
// The shape and mask here are this namespace's own tables, which hide the pp ones of the same
// names. A cell takes 8 * 4 = 32 bytes, exactly their size.
static_assert(FitsPointerCell(kCells));

// The first colour of a pair is its colour number; only the low four bits are a pixel, so a
// stray high bit in the file cannot spill into the neighbouring pixel.
std::uint8_t FirstColour(std::span<const std::uint8_t, 32> table, unsigned number) {
  return table[2 * number] & 0x0F;
}

void WriteCellLine(Program& p, std::uint16_t address, const std::array<std::uint8_t, 4>& bytes) {
  for (std::uint16_t b = 0; b < kCellLineBytes; ++b) {
    p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(address + b),
                            bytes[b]);
  }
}

// A column is 8 pixels or 4 bytes, so column 39 starts at byte 156 of the 160-byte line.
std::uint16_t CellAddress(const Program& p, std::uint16_t line, std::uint16_t column) {
  return static_cast<std::uint16_t>(p.display.RowAddressTable[line] + kCellLineBytes * column);
}

// BackBuffer has the screen's layout: line L at RowAddressTable[L].
void RenderIntoBackBuffer(Program& p, std::uint16_t lines) {
  const auto table = SelectedColourTable(p);
  ForEachBackBufferCell(p, lines, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
    const std::array<std::uint8_t, 4> bytes = RenderCellLine(table, cell_line);
    const std::size_t target = CellAddress(p, line, column);
    for (std::size_t b = 0; b < kCellLineBytes; ++b) WriteBackBufferByte(p, target + b, bytes[b]);
  });
}

// Lines are copied one at a time because neighbours lie in different banks: the 144 picture window
// lines are the first 36 of each bank.
void ShowLines(Program& p, std::uint16_t lines) {
  PointerRuleBefore(p);
  for (std::uint16_t line = 0; line < lines; ++line) {
    const std::uint16_t address = p.display.RowAddressTable[line];
    CopyBackBufferToScreen(p, address, address, kLineBytes);
  }
  PointerRuleAfter(p);
}

}  // namespace

std::array<std::uint8_t, 4> RenderCellLine(std::span<const std::uint8_t, 32> table,
                                           std::span<const std::uint8_t, 4> cell_line) {
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t b = 0; b < 4; ++b) {
    // A byte of 0x3A takes table[6] for the left pixel and table[20] for the right; if these hold
    // 1 and 12, the result is 0x1C.
    const std::uint8_t left = FirstColour(table, cell_line[b] >> 4u);
    const std::uint8_t right = FirstColour(table, cell_line[b] & 0x0Fu);
    bytes[b] = static_cast<std::uint8_t>(left << 4 | right);
  }
  return bytes;
}

namespace {

void SetGraphicsMode(Program& p) {
  // The BIOS clears the four banks and leaves the standard 16-colour palette.
  p.machine.bios.SetVideoMode(kGraphicsBiosMode);
  // The mode change has wiped the pointer off the screen, so it must not count as drawn.
  p.input.PointerVisible = 0;
  for (std::uint16_t y = 0; y < kScreenLines; ++y) {
    p.display.RowAddressTable[y] =
        static_cast<std::uint16_t>(kBankBytes * (y % 4) + kLineBytes * (y / 4));
  }
  p.display.text_mode = 0;
}

void RestoreTextMode(Program& p) {
  p.machine.bios.SetVideoMode(kTextBiosMode);
  p.input.PointerVisible = 0;
  // From here on DrawChar takes its text screen branch.
  p.display.text_mode = 1;
}

void DrawPictureAt(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                   std::uint16_t height) {
  PointerRuleBefore(p);
  const auto table = SelectedColourTable(p);
  ForEachPictureAtCell(
      p, x, y, width, height, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
        WriteCellLine(p, CellAddress(p, line, column), RenderCellLine(table, cell_line));
      });
  PointerRuleAfter(p);
}

void DrawChar(Program& p, std::uint16_t glyph) {
  // The text routine advances the cursor itself, so returning here keeps it from moving twice.
  if (TextScreenShown(p)) {
    DrawTextScreenChar(p, glyph);
    return;
  }
  if (TextCursorOnGrid(p)) {
    const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
    const std::uint8_t colour = p.text.TextColour & 0x0F;
    // Pixels the glyph leaves unset stay 0, so the character replaces the whole cell, background
    // included.
    std::array<std::array<std::uint8_t, 4>, 8> glyph_lines{};
    for (int k = 0; k < 8; ++k) {
      for (int pixel = 0; pixel < 8; ++pixel) {
        if ((font[k] & (0x80u >> pixel)) == 0) continue;
        // Even pixels take the high nibble.
        const int shift = pixel % 2 == 0 ? 4 : 0;
        // Two pixels share a byte, hence the OR. A font line of 0x60 in colour 14 gives 0E E0 00
        // 00.
        glyph_lines[k][pixel / 2] =
            static_cast<std::uint8_t>(glyph_lines[k][pixel / 2] | colour << shift);
      }
    }
    PointerRuleBefore(p);
    const CellPosition& cell = p.text.TextCursor;
    for (int k = 0; k < 8; ++k) {
      WriteCellLine(p, CellAddress(p, static_cast<std::uint16_t>(8 * cell.row + k), cell.column),
                    glyph_lines[k]);
    }
    PointerRuleAfter(p);
  }
  // The cursor moves on even when it was off the grid and nothing was drawn.
  AdvanceTextCursor(p);
}

void ShowPictureWindow(Program& p) {
  ShowLines(p, kPictureWindowLines);
}

// The screen stays unchanged until ShowPictureWindow copies these lines out.
void DrawPictureWindow(Program& p) {
  RenderIntoBackBuffer(p, kPictureWindowLines);
}

void DrawFullScreenPicture(Program& p) {
  RenderIntoBackBuffer(p, kScreenLines);
}

void ShowFullScreen(Program& p) {
  ShowLines(p, kScreenLines);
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

// Has to run before DrawPointer at a new place, because the pointer is composed from the saved
// bytes and ErasePointer puts them back.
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

}  // namespace pp::tandy
