#pragma once
// What every driver shares between turning LineBuffer into screen bytes and copying BackBuffer
// out: the cells a picture covers once clipped, LineBuffer and BackBuffer access kept inside their
// spans, screen words, and the 640-pixel cell words.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "display/cell_colours.h"
#include "program/display_state.h"
#include "program/program.h"

namespace pp {

// Whether LineBuffer holds all 4 bytes of the cell line at this offset.
inline bool HasCellLine(const Program& p, std::size_t offset) {
  return offset + 4 <= p.pictures.LineBuffer.size();
}
inline std::span<const std::uint8_t, 4> CellLineAt(const Program& p, std::size_t offset) {
  return std::span<const std::uint8_t>(p.pictures.LineBuffer).subspan(offset).first<4>();
}

// DrawPictureAt's cells, top to bottom and left to right: draw(line, column, cell_line) for each
// screen line from y and cell column from x / 8. A picture that does not fit the screen or
// LineBuffer is drawn only where it does.
template <typename Draw>
void ForEachPictureAtCell(const Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                          std::uint16_t height, Draw draw) {
  const std::uint32_t first_column = x / 8u;
  const std::uint32_t end_line = std::min<std::uint32_t>(std::uint32_t{y} + height, kScreenLines);
  const std::uint32_t end_column =
      std::min<std::uint32_t>(first_column + width / 8u, kScreenColumns);
  for (std::uint32_t line = y; line < end_line; ++line) {
    for (std::uint32_t column = first_column; column < end_column; ++column) {
      const std::size_t source =
          std::size_t{4} * height * (column - first_column) + 4u * (line - y);
      if (!HasCellLine(p, source)) continue;
      draw(static_cast<std::uint16_t>(line), static_cast<std::uint16_t>(column),
           CellLineAt(p, source));
    }
  }
}

// DrawPictureWindow's (144 lines) and DrawFullScreenPicture's (200 lines) cells: a 40-column
// picture of that many lines, column c of line L at LineBuffer offset 4 x lines x c + 4 x L.
template <typename Draw>
void ForEachBackBufferCell(const Program& p, std::uint16_t lines, Draw draw) {
  const std::size_t column_bytes = 4u * lines;
  for (std::uint16_t line = 0; line < lines; ++line) {
    for (std::uint16_t column = 0; column < kScreenColumns; ++column) {
      const std::size_t source = column_bytes * column + 4u * line;
      if (!HasCellLine(p, source)) continue;
      draw(line, column, CellLineAt(p, source));
    }
  }
}

// A 16-bit screen word goes out high byte first: the left eight screen pixels at the lower byte.
void WriteScreenWord(Program& p, std::uint16_t offset, std::uint16_t word);
// The same into BackBuffer; nothing is written past its end.
void WriteBackBufferWord(Program& p, std::size_t offset, std::uint16_t word);
void WriteBackBufferByte(Program& p, std::size_t offset, std::uint8_t value);
// count bytes from BackBuffer to the screen; what lies past BackBuffer's end is not copied.
void CopyBackBufferToScreen(Program& p, std::size_t back_offset, std::uint16_t video_offset,
                            std::size_t count);

// A glyph of FontTable with every font bit doubled, one word per line: logical pixels are two
// screen pixels wide on the 640-pixel adapters.
std::array<std::uint16_t, 8> DoubledGlyph(std::uint16_t glyph);

// The one-bit word of a cell line: screen pixel i is lit (bit 15 - i) when bit 7 of its colour
// byte is set, that is for colour numbers 8 to 15.
std::uint16_t LitWord(const CellColours& colours);

// The four plane words of a cell line, indexed by plane: bit 4 + p of each colour byte into the
// plane-p word, screen pixel i at bit 15 - i.
using PlaneWords = std::array<std::uint16_t, 4>;
PlaneWords MakePlaneWords(const CellColours& colours);
// MakePlaneWords(MakeCellColours(table, order, cell_line)) by table lookups, for an order of
// LinePairOrder: a picture draws thousands of cell lines with one colour table.
PlaneWords CellLinePlaneWords(CellLinePlaneBits& cache, std::span<const std::uint8_t, 32> table,
                              PairOrder order, std::span<const std::uint8_t, 4> cell_line);
// The same in two parts, for a picture's thousands of cell lines: the tables for `table` made
// once (kept in `cache` while the table is the same), then each line's words looked up.
const CellLinePlaneBits& PlaneBitsFor(CellLinePlaneBits& cache,
                                      std::span<const std::uint8_t, 32> table);
inline PlaneWords PlaneWordsOf(const CellLinePlaneBits& made, PairOrder order,
                               std::span<const std::uint8_t, 4> cell_line) {
  // Each later byte's pixels four bits further right in every plane's word; none crosses into
  // the next plane's.
  const std::array<std::uint64_t, 256>& bits = made.bits[order.left];
  const std::uint64_t all = bits[cell_line[0]] | bits[cell_line[1]] >> 4 | bits[cell_line[2]] >> 8 |
                            bits[cell_line[3]] >> 12;
  return {static_cast<std::uint16_t>(all), static_cast<std::uint16_t>(all >> 16),
          static_cast<std::uint16_t>(all >> 32), static_cast<std::uint16_t>(all >> 48)};
}

}  // namespace pp
