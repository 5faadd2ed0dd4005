#pragma once
// The pointer rule of every operation that draws on the screen: the pointer comes off first and
// goes back on top of the new drawing afterwards, while PointerVisible is 1.
namespace pp {

struct Program;

// Before the drawing: ErasePointer, so the saved background is back on screen.
void PointerRuleBefore(Program& p);
// After it: SavePointerBackground (the new content under the pointer), then DrawPointer.
void PointerRuleAfter(Program& p);

}  // namespace pp
