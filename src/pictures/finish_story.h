#pragma once
// The end of the story, reached by drawing its last picture.
#include "program/program.h"

namespace pp {

// Waits for Esc, removes the music player, restores the text mode and ends the program with
// status 0. Does not return.
[[noreturn]] void FinishStory(Program& p);

}  // namespace pp
