#include "display/four_plane_drawing.h"

#include "display/cell_colours.h"
#include "display/cursors.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "display/text_screen.h"
#include "program/program.h"

namespace pp::four_plane {
namespace {

constexpr std::uint8_t kAllPlanes = 0x0F;

PlaneWords RenderCellLine(std::span<const std::uint8_t, 32> table, PairOrder order,
                          std::span<const std::uint8_t, 4> cell_line) {
  return MakePlaneWords(MakeCellColours(table, order, cell_line));
}

}  // namespace

void DrawPictureAt(Program& p, const ScreenCells& cells, std::uint16_t x, std::uint16_t y,
                   std::uint16_t width, std::uint16_t height) {
  PointerRuleBefore(p);
  const auto table = SelectedColourTable(p);
  ForEachPictureAtCell(
      p, x, y, width, height, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
        const PlaneWords words = RenderCellLine(table, LinePairOrder(line), cell_line);
        const auto address =
            static_cast<std::uint16_t>(p.display.RowAddressTable[line] + 2 * column);
        for (int plane = 3; plane >= 0; --plane) {
          cells.select_write_planes(p, PlaneMask(plane));
          WriteScreenWord(p, address, words[plane]);
        }
      });
  PointerRuleAfter(p);
}

void DrawChar(Program& p, const ScreenCells& cells, std::uint16_t glyph) {
  if (TextScreenShown(p)) {
    DrawTextScreenChar(p, glyph);
    return;
  }
  if (TextCursorOnGrid(p)) {
    const std::array<std::uint16_t, 8> glyph_lines = DoubledGlyph(glyph);
    PointerRuleBefore(p);
    const CellPosition& cell = p.text.TextCursor;
    for (int k = 0; k < 8; ++k) {
      const auto address =
          static_cast<std::uint16_t>(p.display.RowAddressTable[8 * cell.row + k] + 2 * cell.column);
      cells.select_write_planes(p, kAllPlanes);
      WriteScreenWord(p, address, 0);
      // The low four bits of the colour pick the planes the glyph's pixels are set in.
      cells.select_write_planes(p, p.text.TextColour);
      WriteScreenWord(p, address, glyph_lines[k]);
    }
    PointerRuleAfter(p);
  }
  AdvanceTextCursor(p);
}

void RenderIntoBackBuffer(Program& p, std::uint16_t lines, BackBufferLineOffset line_offset) {
  const auto table = SelectedColourTable(p);
  ForEachBackBufferCell(p, lines, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
    const PlaneWords words = RenderCellLine(table, LinePairOrder(line), cell_line);
    for (int plane = 3; plane >= 0; --plane) {
      WriteBackBufferWord(p, line_offset(plane, line, lines) + 2u * column, words[plane]);
    }
  });
}

}  // namespace pp::four_plane
