#pragma once
// The main loop: one command per confirmed pointer position.
#include <cstdint>

#include "frame/program.h"

namespace pp {

[[noreturn]] void MainLoop(Program& p);
std::uint8_t ZoneHitTest(Program& p);
// The CommandCode ZoneHitTest would give with the pointer at `cell`, without its effects: for a
// front end that shows where a click would do something.
std::uint8_t LiveZoneAt(const Program& p, CellPosition cell);
std::uint8_t PreviousPerson(Program& p, std::uint8_t person);
std::uint8_t NextPerson(Program& p, std::uint8_t person);
void ClearLocalFlags(Program& p);

}  // namespace pp
