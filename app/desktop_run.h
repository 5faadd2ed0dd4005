#pragma once
// The launcher's plan played in the window: the desktop front end's side of the hand-over.
#include "launcher/run_plan.h"
#include "platform/machine.h"

namespace pp::app {

// Runs the engine on `machine` (made from plan.machine) with the SDL host; returns the exit
// status, 2 when no window can be opened.
int RunDesktopPlan(launcher::RunPlan& plan, platform::Machine& machine);

}  // namespace pp::app
