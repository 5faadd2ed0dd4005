/*
 * Turns picture cell lines and glyphs into 16-bit words and sends them to the screen or to
 * BackBuffer. The shared cell walkers choose the cells and call back into the lambdas here, and
 * kOneBitFamily hands the three entry points to its users as function pointers. Both picture
 * routes go through RenderCellLine with the pair order of the line number, so a cell line gets the
 * same pattern on either route.
 */
#include "display/one_bit_drawing.h"

#include "display/adapter_profile.h"
#include "display/cell_drawing.h"

namespace pp::one_bit {
namespace {

// Text colour 15 draws white glyphs on black; the glyph word is exclusive-ored into this.
constexpr std::uint8_t kWhiteTextColour = 15;

void DrawPictureAt(Program& p, const ScreenCells& cells, std::uint16_t x, std::uint16_t y,
                   std::uint16_t width, std::uint16_t height) {
  DrawPictureCells(p, x, y, width, height,
                   [&](auto table, std::uint16_t line, std::uint16_t column, auto cell_line) {
                     WriteScreenWord(p, CellAddress(p, cells, line, column),
                                     RenderCellLine(table, LinePairOrder(line), cell_line));
                   });
}

void DrawChar(Program& p, const ScreenCells& cells, std::uint16_t glyph) {
  DrawGlyphCell(p, glyph, [&](const CellPosition& cell) {
    const std::array<std::uint16_t, 8> glyph_lines = DoubledGlyph(glyph);
    // With 0xFFFF the exclusive-or inverts the line: a doubled glyph line of 0xC003 goes out as
    // 0x3FFC, dark strokes on a lit cell.
    const std::uint16_t cell_word = p.text.TextColour == kWhiteTextColour ? 0x0000 : 0xFFFF;
    for (int k = 0; k < 8; ++k) {
      WriteScreenWord(
          p, CellAddress(p, cells, static_cast<std::uint16_t>(8 * cell.row + k), cell.column),
          static_cast<std::uint16_t>(cell_word ^ glyph_lines[k]));
    }
  });
}

void RenderIntoBackBuffer(Program& p, const ScreenCells&, const BackLayout& back,
                          std::uint16_t lines) {
  RenderBackBufferCells(
      p, lines, [&](auto table, std::uint16_t line, std::uint16_t column, auto cell_line) {
        // A column is one two-byte word, so column 39 starts 78 bytes into its line.
        WriteBackBufferWord(p, BackLineOffset(back, 1, 0, line, lines) + 2u * column,
                            RenderCellLine(table, LinePairOrder(line), cell_line));
      });
}

}  // namespace

std::uint16_t RenderCellLine(std::span<const std::uint8_t, 32> table, PairOrder order,
                             std::span<const std::uint8_t, 4> cell_line) {
  return LitWord(MakeCellColours(table, order, cell_line));
}

}  // namespace pp::one_bit

namespace pp {

const DrawingFamily kOneBitFamily = {
    .draw_picture_at = &one_bit::DrawPictureAt,
    .draw_char = &one_bit::DrawChar,
    .render_into_back_buffer = &one_bit::RenderIntoBackBuffer,
};

}  // namespace pp
