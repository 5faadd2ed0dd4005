#include "display/one_bit_drawing.h"

#include "display/cursors.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "display/pointer_tables.h"
#include "display/screen_cells.h"
#include "display/text_screen.h"
#include "program/program.h"

namespace pp::one_bit {
namespace {

// Text colour 15 draws white glyphs on black; the glyph word is exclusive-ored into this.
constexpr std::uint8_t kWhiteTextColour = 15;
// One plane, no registers; the pointer's lit pixels are white.
constexpr ScreenCells kCells = {
    .cell_line_bytes = 2,
    .planes = 1,
    .select_write_planes = nullptr,
    .select_read_plane = nullptr,
    .pointer_shape = kPointerShape,
    .pointer_mask = kPointerMask,
    .pointer_planes = 0x01,
};
static_assert(FitsPointerCell(kCells));

}  // namespace

std::uint16_t RenderCellLine(std::span<const std::uint8_t, 32> table, PairOrder order,
                             std::span<const std::uint8_t, 4> cell_line) {
  return LitWord(MakeCellColours(table, order, cell_line));
}

void DrawPictureAt(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                   std::uint16_t height) {
  PointerRuleBefore(p);
  const auto table = SelectedColourTable(p);
  ForEachPictureAtCell(
      p, x, y, width, height, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
        const auto address =
            static_cast<std::uint16_t>(p.display.RowAddressTable[line] + 2 * column);
        WriteScreenWord(p, address, RenderCellLine(table, LinePairOrder(line), cell_line));
      });
  PointerRuleAfter(p);
}

void DrawChar(Program& p, std::uint16_t glyph) {
  if (TextScreenShown(p)) {
    DrawTextScreenChar(p, glyph);
    return;
  }
  if (TextCursorOnGrid(p)) {
    const std::array<std::uint16_t, 8> glyph_lines = DoubledGlyph(glyph);
    const std::uint16_t cell_word = p.text.TextColour == kWhiteTextColour ? 0x0000 : 0xFFFF;
    PointerRuleBefore(p);
    const CellPosition& cell = p.text.TextCursor;
    for (int k = 0; k < 8; ++k) {
      const auto address =
          static_cast<std::uint16_t>(p.display.RowAddressTable[8 * cell.row + k] + 2 * cell.column);
      WriteScreenWord(p, address, static_cast<std::uint16_t>(cell_word ^ glyph_lines[k]));
    }
    PointerRuleAfter(p);
  }
  AdvanceTextCursor(p);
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

void RenderIntoBackBuffer(Program& p, std::uint16_t lines, BackBufferLineOffset line_offset) {
  const auto table = SelectedColourTable(p);
  ForEachBackBufferCell(p, lines, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
    WriteBackBufferWord(p, line_offset(line, lines) + 2u * column,
                        RenderCellLine(table, LinePairOrder(line), cell_line));
  });
}

}  // namespace pp::one_bit
