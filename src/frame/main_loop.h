#pragma once
// The main loop: one command per confirmed pointer position.
#include <cstdint>

#include "frame/resume_point.h"
#include "interaction/zone_hit_test.h"
#include "program/program.h"

namespace pp {

[[noreturn]] void MainLoop(Program& p);
// The main loop gone on with from a resume point of its wait for a command
// (platform::HostHooks::AtResumePoint), the program's state put back as it stood there.
[[noreturn]] void ResumeMainLoop(Program& p, ResumePoint point);
std::uint8_t PreviousPerson(Program& p, std::uint8_t person);
std::uint8_t NextPerson(Program& p, std::uint8_t person);
void ClearLocalFlags(Program& p);

}  // namespace pp
