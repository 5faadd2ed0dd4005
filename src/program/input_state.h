#pragma once
// Pointer, keyboard and joystick state.
#include <cstdint>

#include "program/text_state.h"

namespace pp {

struct InputState {
  CellPosition PointerCursor;  // row 1..23, column 1..38 once shown
  std::uint8_t PointerVisible = 0;
  std::uint8_t JoystickCountdown = 0;
  std::uint8_t JoystickAbsent = 0;
};

}  // namespace pp
