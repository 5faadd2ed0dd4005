#include "display/cursors.h"

#include "program/program.h"

namespace pp {

bool TextCursorOnGrid(const Program& p) {
  return p.text.TextCursor.row < kScreenRows && p.text.TextCursor.column < kScreenColumns;
}

bool PointerCursorOnGrid(const Program& p) {
  return p.input.PointerCursor.row < kScreenRows && p.input.PointerCursor.column < kScreenColumns;
}

void AdvanceTextCursor(Program& p) {
  CellPosition& cursor = p.text.TextCursor;
  ++cursor.column;
  // At or past the edge rather than exactly at it, so a cursor placed off the grid comes back.
  if (cursor.column >= kScreenColumns) {
    cursor.column = 0;
    ++cursor.row;
    if (cursor.row >= kScreenRows) cursor.row = kScreenRows - 1;
  }
}

}  // namespace pp
