#pragma once
// The key-command loop that waits for each confirmed choice.
#include <cstdint>

#include "program/program.h"

namespace pp {

std::uint8_t KeyCommands(Program& p, std::uint8_t AllowLoad);
// KeyCommands(p, 1) gone on with from its wait for a key, as it stood at the resume point
// `point` (platform::HostHooks::AtResumePoint).
std::uint8_t ResumeKeyCommands(Program& p, std::uint8_t point);

// The restored position on screen, as Again and a load draw it: the person's portrait, the
// story's text and picture.
void RestorePerson(Program& p);

}  // namespace pp
