#pragma once
// The launcher's whole run: reads the command line, works out the plan and hands it to the
// desktop front end or the headless runner. Both programs start here: panelplay without a
// desktop (a window hands over to panelplay-desktop), panelplay-desktop with its own.
#include <functional>

#include "launcher/run_plan.h"
#include "platform/machine.h"

namespace pp::launcher {

// Plays a plan in a window on `machine` (made from plan.machine) and returns the exit status.
using DesktopFrontEnd = std::function<int(RunPlan& plan, platform::Machine& machine)>;

// main() of both programs; `desktop` is null in the one without a window.
int Launch(int argc, char** argv, const DesktopFrontEnd* desktop);

}  // namespace pp::launcher
