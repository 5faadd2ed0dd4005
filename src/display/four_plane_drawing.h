#pragma once
// The drawing the EGA and PC1512 drivers share: four colour planes behind a write mask, each
// logical pixel two screen pixels in both colours of its ColourPair, one 16-bit word per plane
// and cell line reached through RowAddressTable, and text whose colour picks its planes. Their
// plane registers, line layouts and block copies differ.
#include <cstddef>
#include <cstdint>

#include "display/screen_cells.h"

namespace pp::four_plane {

void DrawPictureAt(Program& p, const ScreenCells& cells, std::uint16_t x, std::uint16_t y,
                   std::uint16_t width, std::uint16_t height);
// The cell cleared in all planes, then the glyph's pixels set in the planes of TextColour's low
// four bits.
void DrawChar(Program& p, const ScreenCells& cells, std::uint16_t glyph);

// Where BackBuffer line L of plane `plane` starts, in a layout of `lines` lines.
using BackBufferLineOffset = std::size_t (*)(int plane, std::uint16_t line, std::uint16_t lines);

// DrawPictureWindow and DrawFullScreenPicture: the plane words of line L, column c at
// line_offset(plane, L, lines) + 2c of BackBuffer, plane 3 first.
void RenderIntoBackBuffer(Program& p, std::uint16_t lines, BackBufferLineOffset line_offset);

}  // namespace pp::four_plane
