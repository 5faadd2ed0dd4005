#pragma once
// The end of play the confirmed quit makes, shared by the game's quit, the story's end and a
// front end that ends the program (a window closed): the tune off the timer tick, the screen
// back in text mode. The caller then ends the program.
#include "program/program.h"

namespace pp {

// Takes the music handler off the timer tick when it is on it, and puts the screen back in text
// mode when it left it; so it may be called at any point of the program, even before its start.
void EndPlay(Program& p);

}  // namespace pp
