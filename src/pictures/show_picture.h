#pragma once
// Drawing bank pictures, and showing the story's pictures and animations with the key-picture
// rule that decides when the picture window is wiped first.
#include <cstdint>

#include "program/program.h"

namespace pp {

// Draws the picture just decoded into LineBuffer with its top left corner at (x, y), x a multiple
// of 8. The part that lies outside the 320 x 200 screen is left out.
void DrawDecodedPicture(Program& p, std::int16_t x, std::int16_t y);

// Decodes bank picture n (1..128) and draws it at (x rounded to a multiple of 8, y); other
// numbers draw nothing. Picture 13 at the top left corner in episode 6 ends the story.
void DrawBankPicture(Program& p, std::int16_t n, std::int16_t x, std::int16_t y);

// Shows picture n (1..49) at (x, y) or animation n (50..61) as the story's current picture;
// other numbers do nothing.
void ShowPicture(Program& p, std::uint16_t n, std::int16_t x, std::int16_t y);

}  // namespace pp
