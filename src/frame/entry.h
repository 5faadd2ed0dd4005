#pragma once
// The program's entry: runs the program on the machine with the words of its command line and
// returns its exit status (the status DOS terminate was given).
#include <string>
#include <vector>

#include "platform/machine.h"

namespace pp {

int RunProgram(platform::Machine& machine, const std::vector<std::string>& args);

}  // namespace pp
