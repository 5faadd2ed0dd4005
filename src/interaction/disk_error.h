#pragma once
// The disk-error prompt, which a failed open shows (disk/open_with_retry.h).
#include "program/program.h"

namespace pp {

// Shows the two-line prompt in the text window and waits for one key.
void ShowDiskError(Program& p);
// What a failed open shows before it tries again: the window cleared, the prompt, and a second
// key, so that an extended key's two bytes are one retry. RunProgram installs it as
// p.disk.Prompt.
void RetryPrompt(Program& p);

}  // namespace pp
