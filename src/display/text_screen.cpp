/*
 * Writes text straight into video memory at the segment held in the display state.
 * DrawTextScreenChar and ClearTextScreenWindow both go through WriteTextCell, which turns a row
 * and column into a byte offset. TextScreenShown reads the text mode that tells callers whether
 * this path applies.
 */
#include "display/text_screen.h"

#include "display/cursors.h"
#include "display/font.h"
#include "platform/text_memory.h"
#include "program/program.h"

namespace pp {
namespace {

constexpr std::uint16_t kTextScreenColumns = 80;

void WriteTextCell(Program& p, std::uint16_t row, std::uint16_t column, std::uint8_t character,
                   std::uint8_t attribute) {
  // A cell is two bytes, character then attribute: row 18, column 10 gives 2 * (18 * 80 + 10) =
  // 2900, with the attribute at 2901.
  const auto offset = static_cast<std::uint16_t>(2 * (row * kTextScreenColumns + column));
  p.machine.memory.Write8(p.display.text_screen_segment, offset, character);
  p.machine.memory.Write8(p.display.text_screen_segment, static_cast<std::uint16_t>(offset + 1),
                          attribute);
}

}  // namespace

bool TextScreenShown(const Program& p) {
  return p.display.text_mode == 1;
}

void DrawTextScreenChar(Program& p, std::uint16_t glyph) {
  if (TextCursorOnGrid(p)) {
    const auto character = static_cast<std::uint8_t>(glyph + kFirstGlyphCode);
    // The colour as the foreground on black, as graphics text shows it on a colour-0 cell.
    const auto attribute = static_cast<std::uint8_t>(p.text.TextColour & 0x0F);
    WriteTextCell(p, p.text.TextCursor.row, p.text.TextCursor.column, character, attribute);
  }
  // The cursor moves on even when it was off the grid and nothing was drawn.
  AdvanceTextCursor(p);
}

void ClearTextScreenWindow(Program& p) {
  // Both bounds are inclusive: 6 rows of 29 columns.
  for (std::uint16_t row = 18; row <= 23; ++row) {
    for (std::uint16_t column = 10; column <= 38; ++column) {
      WriteTextCell(p, row, column, platform::kBlankChar, platform::kNormalAttribute);
    }
  }
}

}  // namespace pp
