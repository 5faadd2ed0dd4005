#pragma once
// Text drawn while the adapter still shows (or shows again) its 80 x 25 text screen: the
// disk-error prompt at start-up comes before any graphics mode. Cell (row, column) of the 40 x 25
// grid is text cell (row, column); the character is the glyph's code, in TextColour on black.
#include <cstdint>

namespace pp {

struct Program;

// Whether DrawChar and ClearTextWindow must write the text screen rather than graphics.
bool TextScreenShown(const Program& p);

// DrawChar on the text screen, TextCursor advancing as in graphics.
void DrawTextScreenChar(Program& p, std::uint16_t glyph);
// ClearTextWindow on the text screen: the same cells made blank.
void ClearTextScreenWindow(Program& p);

}  // namespace pp
