#include "display/one_bit_drawing.h"

#include "display/cursors.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "display/pointer_tables.h"
#include "display/text_screen.h"
#include "frame/program.h"

namespace pp::one_bit {
namespace {

// Text colour 15 draws white glyphs on black; the glyph word is exclusive-ored into this.
constexpr std::uint8_t kWhiteTextColour = 15;
constexpr std::uint16_t kClearFirstByte = 2 * kClearFirstColumn;
constexpr std::uint16_t kClearBytes = 2 * kClearColumns;

// The video offset of line k (0 to 7) of the pointer's cell.
std::uint16_t PointerLineAddress(const Program& p, int k) {
  const CellPosition& cell = p.input.PointerCursor;
  return static_cast<std::uint16_t>(p.display.RowAddressTable[8 * cell.row + k] + 2 * cell.column);
}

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
  if (TextScreenShown(p)) {
    ClearTextScreenWindow(p);
    return;
  }
  PointerRuleBefore(p);
  for (std::uint16_t line = kClearFirstLine; line <= kClearLastLine; ++line) {
    const std::uint16_t start = p.display.RowAddressTable[line] + kClearFirstByte;
    for (std::uint16_t i = 0; i < kClearBytes; ++i) {
      p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(start + i), 0);
    }
  }
  PointerRuleAfter(p);
}

void DrawPointer(Program& p) {
  if (!PointerCursorOnGrid(p)) return;
  const std::uint8_t* composed = p.display.PointerSaveArea.data() + kPointerSaveCopyBytes;
  for (int k = 0; k < 8; ++k) {
    const std::uint16_t address = PointerLineAddress(p, k);
    for (int b = 0; b < 2; ++b) {
      const int i = 2 * k + b;
      const auto value =
          static_cast<std::uint8_t>((composed[i] & kPointerMask[i]) | kPointerShape[i]);
      p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(address + b),
                              value);
    }
  }
}

void ErasePointer(Program& p) {
  if (!PointerCursorOnGrid(p)) return;
  const std::uint8_t* saved = p.display.PointerSaveArea.data();
  for (int k = 0; k < 8; ++k) {
    const std::uint16_t address = PointerLineAddress(p, k);
    for (int b = 0; b < 2; ++b) {
      p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(address + b),
                              saved[2 * k + b]);
    }
  }
}

void SavePointerBackground(Program& p) {
  if (!PointerCursorOnGrid(p)) return;
  std::uint8_t* area = p.display.PointerSaveArea.data();
  for (int k = 0; k < 8; ++k) {
    const std::uint16_t address = PointerLineAddress(p, k);
    for (int b = 0; b < 2; ++b) {
      const std::uint8_t value =
          p.machine.memory.Read8(p.display.VideoSegment, static_cast<std::uint16_t>(address + b));
      area[2 * k + b] = value;
      area[kPointerSaveCopyBytes + 2 * k + b] = value;
    }
  }
}

void RenderIntoBackBuffer(Program& p, std::uint16_t lines, BackBufferLineOffset line_offset) {
  const auto table = SelectedColourTable(p);
  ForEachBackBufferCell(p, lines, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
    WriteBackBufferWord(p, line_offset(line, lines) + 2u * column,
                        RenderCellLine(table, LinePairOrder(line), cell_line));
  });
}

}  // namespace pp::one_bit
