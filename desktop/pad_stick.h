#pragma once
// A gamepad as the game port's stick: the left stick with a dead zone, or the d-pad, which wins
// while it is held.
#include <cstdint>

namespace pp::app {

struct PadInput {
  // The left stick's axes as SDL reports them, -32768 to 32767 (negative is left and up).
  std::int16_t left_x = 0;
  std::int16_t left_y = 0;
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
};

struct StickPosition {
  double x = 0;  // -1 (left) to +1 (right)
  double y = 0;  // -1 (up) to +1 (down)
  friend bool operator==(const StickPosition&, const StickPosition&) = default;
};

// A stick within about a quarter of its travel from the centre reads as centred, so a worn pad
// doesn't drift the pointer; beyond it the travel is stretched to the full range.
inline constexpr double kDeadZone = 8000.0 / 32767.0;

StickPosition PadStick(const PadInput& pad);

}  // namespace pp::app
