#pragma once
// The frames every drawing family puts its pixels in: the pointer rule around a picture's cells,
// and the text screen, the grid test and the cursor's advance around a glyph's cell.
#include <cstdint>
#include <span>

#include "display/cell_colours.h"
#include "display/cursors.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "display/screen_cells.h"
#include "display/text_screen.h"
#include "program/program.h"

namespace pp {

// Where the cell line of `line` and cell `column` starts on screen.
inline std::uint16_t CellAddress(const Program& p, const ScreenCells& cells, std::uint16_t line,
                                 std::uint16_t column) {
  return static_cast<std::uint16_t>(p.display.RowAddressTable[line] +
                                    cells.cell_line_bytes * column);
}

// DrawPictureAt: draw(table, line, column, cell_line) for each cell the picture covers on
// screen, table being the selected ColourTable, then finish(), inside the pointer rule.
template <typename Draw, typename Finish>
void DrawPictureCells(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                      std::uint16_t height, Draw draw, Finish finish) {
  PointerRuleBefore(p);
  const std::span<const std::uint8_t, 32> table = SelectedColourTable(p);
  ForEachPictureAtCell(p, x, y, width, height,
                       [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
                         draw(table, line, column, cell_line);
                       });
  finish();
  PointerRuleAfter(p);
}
template <typename Draw>
void DrawPictureCells(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                      std::uint16_t height, Draw draw) {
  DrawPictureCells(p, x, y, width, height, draw, [] {});
}

// DrawChar: on the text screen while it is shown; otherwise draw(cell) at TextCursor when it is
// on the grid, inside the pointer rule. TextCursor then moves to the next cell.
template <typename Draw>
void DrawGlyphCell(Program& p, std::uint16_t glyph, Draw draw) {
  if (TextScreenShown(p)) {
    DrawTextScreenChar(p, glyph);
    return;
  }
  if (TextCursorOnGrid(p)) {
    PointerRuleBefore(p);
    draw(p.text.TextCursor);
    PointerRuleAfter(p);
  }
  AdvanceTextCursor(p);
}

// DrawPictureWindow and DrawFullScreenPicture: draw(table, line, column, cell_line) for every
// cell of a 40-column picture of `lines` lines.
template <typename Draw>
void RenderBackBufferCells(Program& p, std::uint16_t lines, Draw draw) {
  const std::span<const std::uint8_t, 32> table = SelectedColourTable(p);
  ForEachBackBufferCell(p, lines, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
    draw(table, line, column, cell_line);
  });
}

}  // namespace pp
