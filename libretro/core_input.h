#pragma once
// The front end's input as the machine's: keys as console bytes, the pad as the game port's
// stick and buttons, a tap or the mouse as the pointing device's cell.
#include <cstdint>
#include <optional>
#include <vector>

#include "libretro/core_game.h"

namespace pp::libretro {

// A libretro key event (keycode, character, modifiers as libretro.h gives them) as the bytes
// the PC keyboard would have delivered; none for a key it has no bytes for.
std::optional<InputEvent> KeyInput(bool down, unsigned keycode, std::uint32_t character,
                                   std::uint16_t modifiers);

// The pad as the front end reports it this frame.
struct PadState {
  std::int16_t left_x = 0;
  std::int16_t left_y = 0;
  bool up = false, down = false, left = false, right = false;
  bool a = false, b = false, start = false, y = false;
  friend bool operator==(const PadState&, const PadState&) = default;
};
// What changed between two frames' pads, as inputs: the stick and buttons as the desktop's pad
// drives them, Start as Esc and Y as the quit prompt's answer (on their press).
void PadInputs(const PadState& before, const PadState& now, std::vector<InputEvent>* out);

// A pointer's place in libretro's -0x7fff..0x7fff over the frame shown, as the cell under it.
struct Cell {
  int row = 0;
  int column = 0;
};
Cell PointerCell(std::int16_t x, std::int16_t y);

}  // namespace pp::libretro
