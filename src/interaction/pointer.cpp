/*
 * Moves the pointer over the screen's cells and keeps the picture in step with PointerCursor. A
 * move erases first, then changes the cursor, then saves the new background and draws.
 * PointerVisible is set and cleared here but not tested, so callers must pair showing with hiding
 * themselves.
 */
#include "interaction/pointer.h"

#include <algorithm>

#include "interaction/narration.h"

namespace pp {
namespace {

// Drawing the pointer always saves the cell's background first.
void DrawPointerHere(Program& p) {
  p.display.Driver.SavePointerBackground(p);
  p.display.Driver.DrawPointer(p);
}

}  // namespace

void ResetPointer(Program& p) {
  p.input.PointerVisible = 1;
  p.input.PointerCursor = {kPointerTopRow, kPointerLeftColumn};
  DrawPointerHere(p);
}

void ShowPointer(Program& p) {
  p.input.PointerVisible = 1;
  DrawPointerHere(p);
}

void HidePointer(Program& p) {
  p.display.Driver.ErasePointer(p);
  p.input.PointerVisible = 0;
}

// The axes are handled as two separate moves, so a diagonal at an edge still slides along it: code
// 0x0200 (down, left) at row 23, column 5 leaves the row and gives column 4.
void MovePointer(Program& p, std::uint16_t code) {
  CellPosition& cursor = p.input.PointerCursor;
  const std::uint8_t vertical = code >> 8;
  const std::uint8_t horizontal = code & 0xFF;
  if ((vertical == kStepBack && cursor.row > kPointerTopRow) ||
      (vertical == kStepOn && cursor.row < kPointerBottomRow)) {
    p.display.Driver.ErasePointer(p);
    cursor.row =
        static_cast<std::uint16_t>(vertical == kStepBack ? cursor.row - 1 : cursor.row + 1);
    DrawPointerHere(p);
  }
  if ((horizontal == kStepBack && cursor.column > kPointerLeftColumn) ||
      (horizontal == kStepOn && cursor.column < kPointerRightColumn)) {
    p.display.Driver.ErasePointer(p);
    cursor.column =
        static_cast<std::uint16_t>(horizontal == kStepBack ? cursor.column - 1 : cursor.column + 1);
    DrawPointerHere(p);
  }
}

void MovePointerTo(Program& p, int row, int column) {
  // Clamping happens on the ints, before the narrowing, so a negative value becomes the lower
  // limit instead of a huge unsigned one: (30, -2) gives (23, 1).
  const CellPosition target{
      static_cast<std::uint16_t>(std::clamp<int>(row, kPointerTopRow, kPointerBottomRow)),
      static_cast<std::uint16_t>(std::clamp<int>(column, kPointerLeftColumn, kPointerRightColumn))};
  CellPosition& cursor = p.input.PointerCursor;
  if (cursor.row == target.row && cursor.column == target.column) return;
  p.display.Driver.ErasePointer(p);
  cursor = target;
  DrawPointerHere(p);
  // A mouse hovering gives no key, so its moves are told here rather than after a key.
  NarratePointer(p);
}

}  // namespace pp
