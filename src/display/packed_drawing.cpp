#include "display/packed_drawing.h"

#include "display/adapter_profile.h"
#include "display/cell_drawing.h"
#include "display/font.h"

namespace pp::packed {
namespace {

constexpr std::uint16_t kCellLineBytes = 4;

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

void DrawPictureAt(Program& p, const ScreenCells& cells, std::uint16_t x, std::uint16_t y,
                   std::uint16_t width, std::uint16_t height) {
  DrawPictureCells(p, x, y, width, height,
                   [&](auto table, std::uint16_t line, std::uint16_t column, auto cell_line) {
                     WriteCellLine(p, CellAddress(p, cells, line, column),
                                   RenderCellLine(table, cell_line));
                   });
}

// The glyph's pixels in TextColour's low four bits on a black cell.
void DrawChar(Program& p, const ScreenCells& cells, std::uint16_t glyph) {
  DrawGlyphCell(p, glyph, [&](const CellPosition& cell) {
    const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
    const std::uint8_t colour = p.text.TextColour & 0x0F;
    for (int k = 0; k < 8; ++k) {
      std::array<std::uint8_t, 4> bytes{};
      for (int pixel = 0; pixel < 8; ++pixel) {
        if ((font[k] & (0x80u >> pixel)) == 0) continue;
        // Even pixels take the high nibble.
        const int shift = pixel % 2 == 0 ? 4 : 0;
        bytes[pixel / 2] = static_cast<std::uint8_t>(bytes[pixel / 2] | colour << shift);
      }
      WriteCellLine(
          p, CellAddress(p, cells, static_cast<std::uint16_t>(8 * cell.row + k), cell.column),
          bytes);
    }
  });
}

// BackBuffer has the screen's layout, banks and all.
void RenderIntoBackBuffer(Program& p, const ScreenCells& cells, const BackLayout& back,
                          std::uint16_t lines) {
  RenderBackBufferCells(
      p, lines, [&](auto table, std::uint16_t line, std::uint16_t column, auto cell_line) {
        const std::array<std::uint8_t, 4> bytes = RenderCellLine(table, cell_line);
        const std::size_t target =
            BackLineOffset(back, 1, 0, line, lines) + std::size_t{cells.cell_line_bytes} * column;
        for (std::size_t b = 0; b < bytes.size(); ++b) WriteBackBufferByte(p, target + b, bytes[b]);
      });
}

}  // namespace

std::array<std::uint8_t, 4> RenderCellLine(std::span<const std::uint8_t, 32> table,
                                           std::span<const std::uint8_t, 4> cell_line) {
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t b = 0; b < 4; ++b) {
    const std::uint8_t left = FirstColour(table, cell_line[b] >> 4u);
    const std::uint8_t right = FirstColour(table, cell_line[b] & 0x0Fu);
    bytes[b] = static_cast<std::uint8_t>(left << 4 | right);
  }
  return bytes;
}

}  // namespace pp::packed

namespace pp {

const DrawingFamily kPackedFamily = {
    .draw_picture_at = &packed::DrawPictureAt,
    .draw_char = &packed::DrawChar,
    .render_into_back_buffer = &packed::RenderIntoBackBuffer,
};

}  // namespace pp
