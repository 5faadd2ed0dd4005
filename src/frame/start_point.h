#pragma once
// The start at a StartPoint (frame/entry.h), for an author trying a part of the story: the
// start-up without the title and help pages, then the episode as after the one before it.
#include <optional>

#include "frame/entry.h"
#include "program/program.h"

namespace pp {

// The person whose records play `state` in the loaded world: of those whose first state is at
// or before it, the one whose first state is nearest, with the step that plays it inside
// 1 to 255 and not the episode's end. None when no person reaches it.
struct PersonAtState {
  int person = 0;
  std::uint8_t step = 0;
};
std::optional<PersonAtState> PersonPlaying(const Program& p, int state);

// Prepares the machine, shows the episode's presentation and opening text, sets the flags (after
// the local ones are cleared, so a local flag given stays set), takes the checkpoint there, and
// with a state meets the episode's persons and makes the state's person current at its step.
[[noreturn]] void StartAt(Program& p, char letter, const StartPoint& start);

}  // namespace pp
