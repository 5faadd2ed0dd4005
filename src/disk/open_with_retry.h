#pragma once
// The open-with-retry loop through which every data file is opened.
#include <cstdint>

#include "program/program.h"

namespace pp {

// Opens the file for reading and returns the DOS handle; after each failed open it shows
// p.disk.Prompt and tries again, until the file opens. With no prompt installed (an engine part
// run outside RunProgram) a failed open ends the program with status 1: nobody can be asked for
// the disk.
std::uint16_t OpenWithRetry(Program& p, const char* name);

}  // namespace pp
