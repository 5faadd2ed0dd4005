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
  p.text.TextCursor = NextTextCell(p.text.TextCursor);
}

CellPosition NextTextCell(CellPosition cell) {
  ++cell.column;
  // At or past the edge rather than exactly at it, so a cursor placed off the grid comes back.
  if (cell.column >= kScreenColumns) {
    cell.column = 0;
    ++cell.row;
    if (cell.row >= kScreenRows) cell.row = kScreenRows - 1;
  }
  return cell;
}

}  // namespace pp
