#pragma once
// The key-command loop that waits for each confirmed choice.
#include <cstdint>

#include "program/program.h"

namespace pp {

std::uint8_t KeyCommands(Program& p, std::uint8_t AllowLoad);

// The restored position on screen, as Again and a load draw it: the person's portrait, the
// story's text and picture.
void RestorePerson(Program& p);

}  // namespace pp
