#pragma once
// The episode played again from its checkpoint with the story's files read anew: what a front end
// calls after it has put rebuilt data in place of the old (the desktop's --watch). The run that
// was going on has been unwound; the moves made since the checkpoint are replayed on the new data,
// so that the author is back where the play was.
#include "program/program.h"

namespace pp {

// Reads the common texts again, restores the checkpoint, reloads its episode (presentation,
// texts, pictures, tune, world; the restored PersonTable kept), draws the restored position,
// replays the moves recorded since the checkpoint at once, and goes on with the main loop. The
// replay stops at the first move whose cell hits no live zone of the new data, that move and
// those after it dropped. Before the first checkpoint (the title page) episode 0 starts instead.
// The colour file and the title picture, read only at start-up, stay as they were.
[[noreturn]] void RestartEpisodeReplaying(Program& p);

}  // namespace pp
