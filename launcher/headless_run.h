#pragma once
// A plan played headless: input from the script, snapshots, recorded sound.
#include <ostream>

#include "launcher/run_plan.h"
#include "platform/machine.h"

namespace pp::launcher {

// Runs the engine on `machine` (made from plan.machine) to its end; returns the exit status.
int RunHeadlessPlan(RunPlan& plan, platform::Machine& machine, std::ostream& log);

}  // namespace pp::launcher
