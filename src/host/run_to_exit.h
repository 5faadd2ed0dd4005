#pragma once
// The one way a program is run to its end: every front end, test and fuzz target calls this.
#include <functional>

namespace pp::host {

// Runs `program` until it ends and returns its exit status: the status DOS terminate ended it
// with, wherever in the machine that happened, or what `program` returns when it returns.
int RunToExit(const std::function<int()>& program);

}  // namespace pp::host
