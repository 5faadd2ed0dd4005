#pragma once
// Drawing into the window's overlay (kMenuWidth x kMenuHeight, 0xAARRGGBB) with the text font:
// the menu, the prompts' buttons and the window's marks over the picture (the places outlined,
// the cell of a click nothing answered, the menu button) share these.
#include <cstdint>
#include <functional>
#include <string_view>

#include "host/scan_out.h"
#include "session/prompt_buttons.h"

namespace pp::app {

inline constexpr int kGlyph = 8;

// The overlay, clear, at the menu's size.
void ClearOverlay(host::Frame& overlay);
void Fill(host::Frame& f, int x, int y, int w, int h, std::uint32_t colour);
// Text at a whole multiple of the 8 x 8 font.
void Print(host::Frame& f, int x, int y, std::string_view text, std::uint32_t colour,
           int scale = 2);

// Whether a cell of the game's screen (40 x 25) is one a click acts on.
using LiveCell = std::function<bool(int row, int column)>;
// Every live place outlined, the line black inside and yellow outside, so that it shows on any
// colour of the picture.
void DrawPlaces(host::Frame& overlay, const LiveCell& live);
// One cell framed: the sign of a click that nothing answered.
void DrawCellFrame(host::Frame& overlay, int row, int column);
// The menu button of session::kMenuButtonArea.
void DrawMenuButton(host::Frame& overlay, std::string_view label);

}  // namespace pp::app
