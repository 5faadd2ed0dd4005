#pragma once
// The disk-error prompt and the open-with-retry loop through which every data file is opened.
#include <cstdint>

#include "program/program.h"

namespace pp {

// Shows the two-line prompt in the text window and waits for one key.
void ShowDiskError(Program& p);
// Opens the file for reading, prompting and retrying until it opens; returns the DOS handle.
std::uint16_t OpenWithRetry(Program& p, const char* name);

}  // namespace pp
