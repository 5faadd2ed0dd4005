#pragma once
// The drawing the CGA and Hercules drivers share: one bit per screen pixel, two screen pixels per
// logical pixel, one 16-bit word per cell line reached through RowAddressTable, black-and-white
// text and the single-plane pointer. Only their line layouts and mode settings differ.
#include <cstddef>
#include <cstdint>
#include <span>

#include "display/cell_colours.h"

namespace pp {
struct Program;
}

namespace pp::one_bit {

// A cell line's word: the line's pair order, then lit where bit 7 of the colour byte is set.
std::uint16_t RenderCellLine(std::span<const std::uint8_t, 32> table, PairOrder order,
                             std::span<const std::uint8_t, 4> cell_line);

void DrawPictureAt(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                   std::uint16_t height);
// TextColour 15 is white on a black cell; every other colour black on a white cell.
void DrawChar(Program& p, std::uint16_t glyph);
void ClearTextWindow(Program& p);
// The pointer's lit pixels white, the pixels in neither table black.
void DrawPointer(Program& p);
void ErasePointer(Program& p);
void SavePointerBackground(Program& p);

// Where BackBuffer line L of a layout of `lines` lines starts.
using BackBufferLineOffset = std::size_t (*)(std::uint16_t line, std::uint16_t lines);

// DrawPictureWindow and DrawFullScreenPicture: the word of line L, column c at
// line_offset(L, lines) + 2c of BackBuffer.
void RenderIntoBackBuffer(Program& p, std::uint16_t lines, BackBufferLineOffset line_offset);

}  // namespace pp::one_bit
