#pragma once
// What closing the window does to the program before it ends: what its confirmed quit does.
#include "program/program.h"

namespace pp::app {

// Takes the music handler off the timer tick (when it is on) and puts the screen back in text
// mode (when it left it). The caller then ends the program with status 0.
void EndLikeQuit(Program& p);

}  // namespace pp::app
