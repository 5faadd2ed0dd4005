#pragma once
// The character cells the drivers draw in: TextCursor's for text, PointerCursor's for the pointer.
#include "program/text_state.h"

namespace pp {

struct Program;

// Whether the cell lies on the 40 x 25 grid. Damaged texts can place TextCursor anywhere, and a
// cell off the grid has no lines in RowAddressTable, so nothing is drawn there.
bool TextCursorOnGrid(const Program& p);
bool PointerCursorOnGrid(const Program& p);

// TextCursor to the next cell: after column 39 comes column 0 of the next row, and the last row
// stays the last row.
void AdvanceTextCursor(Program& p);
// The cell TextCursor advances to from `cell`.
CellPosition NextTextCell(CellPosition cell);

}  // namespace pp
