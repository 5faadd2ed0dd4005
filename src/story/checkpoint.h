#pragma once
// The checkpoint of the play position and the saved games.
#include "frame/program.h"

namespace pp {

void WriteCheckpoint(Program& p);

}  // namespace pp
