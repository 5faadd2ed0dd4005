#pragma once
// A talk: the current state played, and its choice dialogue stepped with the player's keys.
#include <cstdint>

#include "frame/resume_point.h"
#include "program/program.h"

namespace pp {

// Plays CurrentState. Returns 1 when the player confirmed a choice, 0 when the state's conditions
// failed or it has no choices. A CurrentState outside the table plays nothing and returns 0.
std::uint8_t PlayState(Program& p);
// PlayState gone on with from its dialogue's wait for a key, as it stood at `point`.
std::uint8_t ResumePlayState(Program& p, ResumePoint point);

}  // namespace pp
