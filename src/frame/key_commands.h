#pragma once
// The key-command loop that waits for each confirmed choice.
#include <cstdint>
#include <optional>

#include "frame/resume_point.h"
#include "program/program.h"

namespace pp {

// With `point`, its wait for a key is that resume point (frame/resume_point.h).
std::uint8_t KeyCommands(Program& p, std::uint8_t AllowLoad,
                         std::optional<ResumePoint> point = std::nullopt);
// KeyCommands gone on with from its wait for a key, as it stood at the resume point `point`.
std::uint8_t ResumeKeyCommands(Program& p, ResumePoint point);

// The restored position on screen, as Again and a load draw it: the person's portrait, the
// story's text and picture.
void RestorePerson(Program& p);

}  // namespace pp
