#pragma once
// The episode played again from its checkpoint with the story's files read anew: what a front end
// calls after it has put rebuilt data in place of the old (the desktop's --watch). The run that
// was going on has been unwound; the game goes on from the checkpoint as after a load.
#include "program/program.h"

namespace pp {

// Reads the common texts again, restores the checkpoint, reloads its episode (presentation,
// texts, pictures, tune, world; the restored PersonTable kept), draws the restored position and
// goes on with the main loop. Before the first checkpoint (the title page) episode 0 starts
// instead. The colour file and the title picture, read only at start-up, stay as they were.
[[noreturn]] void RestartEpisodeAtCheckpoint(Program& p);

}  // namespace pp
