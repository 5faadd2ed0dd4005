#pragma once
// The key-command loop that waits for each confirmed choice.
#include <cstdint>

#include "program/program.h"

namespace pp {

std::uint8_t KeyCommands(Program& p, std::uint8_t AllowLoad);

}  // namespace pp
