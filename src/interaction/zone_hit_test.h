#pragma once
// ZoneHitTest: the zone under the pointer as a CommandCode, for the main loop and the choice
// dialogue alike.
#include <cstdint>

#include "program/program.h"

namespace pp {

std::uint8_t ZoneHitTest(Program& p);
// The CommandCode ZoneHitTest would give with the pointer at `cell`, without its effects: for a
// front end that shows where a click would do something.
std::uint8_t LiveZoneAt(const Program& p, CellPosition cell);

}  // namespace pp
