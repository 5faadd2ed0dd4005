#pragma once
// The pointer: where it is and when it is on screen. The display driver draws it.
#include <cstdint>

#include "program/program.h"

namespace pp {

// Movement codes: the high byte is the vertical step, the low byte the horizontal one.
inline constexpr std::uint8_t kStepBack = 0;  // up or left
inline constexpr std::uint8_t kStepNone = 1;
inline constexpr std::uint8_t kStepOn = 2;  // down or right
constexpr std::uint16_t MovementCode(std::uint8_t vertical, std::uint8_t horizontal) {
  return static_cast<std::uint16_t>(vertical << 8 | horizontal);
}

// The cells the pointer may cover.
inline constexpr std::uint16_t kPointerTopRow = 1;
inline constexpr std::uint16_t kPointerBottomRow = 23;
inline constexpr std::uint16_t kPointerLeftColumn = 1;
inline constexpr std::uint16_t kPointerRightColumn = 38;

// PointerCursor = (1, 1), and the pointer is drawn there.
void ResetPointer(Program& p);
// Draws the pointer at PointerCursor; only while it is off the screen.
void ShowPointer(Program& p);
// Erases the pointer; only while it is on the screen.
void HidePointer(Program& p);
// Moves the pointer one cell on each axis the code names, vertical first, within the limits.
void MovePointer(Program& p, std::uint16_t code);
// Moves the pointer straight to a cell, clamped to the limits, with one erase and one draw; only
// while it is on the screen. A cell it already covers changes nothing.
void MovePointerTo(Program& p, int row, int column);

}  // namespace pp
